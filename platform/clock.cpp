#include "platform/clock.h"

#include <cerrno>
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

uint32_t ClockTicks() {
    // 18.2065 ticks a second; the 32-bit count simply wraps.
    return uint32_t(MonotonicNs() / 1000000 * 182065 / 10000000);
}

void SleepMilliseconds(int ms) {
    if (ms <= 0) return;
    timespec left{ms / 1000, long(ms % 1000) * 1000000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

int ClockMillisecondsIntoSecond() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return int(ts.tv_nsec / 1000000);
}

int64_t MonotonicMs() { return MonotonicNs() / 1000000; }
