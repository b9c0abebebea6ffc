// The sysop's keys and what they start, shared by the field editor and the
// status line.
#pragma once
#include <cstdint>
#include <string>

void SysopShell();
void ToggleLocalDisplay();
