// The sysop's keys and what they start, shared by the field editor and the
// status line.
#pragma once
#include <cstdint>
#include <string>

void SysopShell();
void SysopChat();
void ToggleLocalDisplay();

// Minutes from one minute of the day to another: on across midnight, none
// while a clock set back (summer time ending) is behind where it was.
int16_t MinutesBetween(int16_t from, int16_t to);
// Minutes the running chat has lasted so far; 0 outside a chat.
int16_t ChatMinutesSoFar(int16_t nowMinute);
// The clock's minute of the day and its "HH:MM".
int16_t MinuteOfDay();
std::string ClockHoursMinutes();
