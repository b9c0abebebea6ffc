#include <gtest/gtest.h>

#include "platform/line_io.h"

namespace {

constexpr int64_t Second = 1000;

// Waits in one send, looking every `step` ms for `total` ms and taking
// `bytesPerLook` each time; true when the deadline passed meanwhile.
bool Wait(OutputDeadline& d, int64_t& now, int64_t total, int64_t step, size_t bytesPerLook) {
    for (int64_t end = now + total; now <= end; now += step) {
        d.Took(bytesPerLook);
        if (d.Passed(now)) return true;
    }
    return false;
}

}  // namespace

TEST(OutputDeadline, LineThatTakesNothingIsLostAfterTheDeadline) {
    OutputDeadline d;
    int64_t now = 5000;
    EXPECT_FALSE(Wait(d, now, LineOutputDeadlineMs - 200, 200, 0));
    EXPECT_TRUE(Wait(d, now, 400, 200, 0));
}

TEST(OutputDeadline, SlowButSteadyLineIsNeverLost) {
    OutputDeadline d;
    int64_t now = 0;
    EXPECT_FALSE(Wait(d, now, 10 * 60 * Second, 200, 2));  // 10 bytes a second
}

// A byte now and then is no reading: the deadline is not put off by it,
// also when it is spread over many small sends.
TEST(OutputDeadline, TrickleOverManySendsIsLost) {
    OutputDeadline d;
    int64_t now = 0;
    bool lost = false;
    for (int send = 0; send < 20 && !lost; ++send) {
        lost = Wait(d, now, 5 * Second, Second, 1);
        d.SendEnded(true);
        now += 60 * Second;  // the caller's silence between screens is no wait
    }
    EXPECT_TRUE(lost);
}

TEST(OutputDeadline, OnlyTimeSpentWaitingCounts) {
    OutputDeadline d;
    int64_t now = 0;
    EXPECT_FALSE(Wait(d, now, 20 * Second, 200, 0));
    d.SendEnded(true);
    now += 10 * 60 * Second;
    EXPECT_FALSE(Wait(d, now, 9 * Second, 200, 0));
    EXPECT_TRUE(Wait(d, now, 2 * Second, 200, 0));
}

TEST(OutputDeadline, SendWithoutAWaitStartsAfresh) {
    OutputDeadline d;
    int64_t now = 0;
    EXPECT_FALSE(Wait(d, now, 25 * Second, 200, 0));
    d.SendEnded(true);
    d.Took(500);
    d.SendEnded(false);  // the line flows again
    EXPECT_FALSE(Wait(d, now, 25 * Second, 200, 0));
}
