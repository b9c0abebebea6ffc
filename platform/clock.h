// Time of day, date and the BIOS tick count from the system clock, through
// the C library's ordinary calls so that faketime can move them.
#pragma once
#include <cstdint>
#include <string>

struct ClockTime {
    int year, month, day, hour, minute, second;
};

ClockTime ClockNow();
// The clock's minute of the day and its "HH:MM".
int16_t MinuteOfDay();
std::string ClockHoursMinutes();
// Minutes from one minute of the day to another: on across midnight, none
// while a clock set back (summer time ending) is behind where it was.
int16_t MinutesBetween(int16_t from, int16_t to);
// Monotonic clock in BIOS ticks (1/18.2065 s).
uint32_t ClockTicks();
void SleepMilliseconds(int ms);
// Milliseconds since the current second of the time of day began (0-999).
int ClockMillisecondsIntoSecond();
// Milliseconds of the monotonic clock, for deadlines.
int64_t MonotonicMs();
