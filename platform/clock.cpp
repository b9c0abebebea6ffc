/*
 * Reads the wall clock for the date and time of day, and the monotonic clock for ticks and
 * deadlines, which must not jump when the time is set.
 */
#include "platform/clock.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace {

int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}  // namespace

ClockTime ClockNow() {
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return ClockTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour, local.tm_min, local.tm_sec};
}

int16_t MinuteOfDay() {
    const ClockTime now = ClockNow();
    return static_cast<int16_t>(now.hour * 60 + now.minute);
}

std::string ClockHoursMinutes() {
    const ClockTime now = ClockNow();
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", now.hour % 100, now.minute % 100);
    return text;
}

int16_t MinutesBetween(int16_t from, int16_t to) {
    constexpr int MinutesPerDay = 1440;
    const int minutes = to - from;
    if (minutes >= 0) return static_cast<int16_t>(minutes);
    // A fall of more than half a day is taken for midnight: 1430 to 10 is -1420, so 20 minutes. A
    // smaller one is a clock set back: 180 to 120 gives 0.
    return static_cast<int16_t>(minutes < -MinutesPerDay / 2 ? minutes + MinutesPerDay : 0);
}

// Whole milliseconds are scaled in 64 bits before the cut to 32: 1,000 ms give 18 ticks.
uint32_t ClockTicks() {
    // 18.2065 ticks a second; the 32-bit count simply wraps.
    return uint32_t(MonotonicNs() / 1000000 * 182065 / 10000000);
}

void SleepMilliseconds(int ms) {
    if (ms <= 0) return;
    timespec left{ms / 1000, long(ms % 1000) * 1000000};
    // nanosleep leaves the unslept rest in `left`, so a signal does not shorten the sleep.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

int ClockMillisecondsIntoSecond() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return int(ts.tv_nsec / 1000000);
}

int64_t MonotonicMs() { return MonotonicNs() / 1000000; }
