// What the sysop's keys start besides chat (chat.h): his shell (F5) and the
// local display switched off and on (F9). HandleSysopKey is in vestra.h.
#pragma once

void SysopShell();
void ToggleLocalDisplay();
