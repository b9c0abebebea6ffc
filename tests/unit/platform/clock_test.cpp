#include "platform/clock.h"

#include <gtest/gtest.h>

TEST(Clock, MinutesBetweenRunsOnAcrossMidnightButNotBackwards) {
    struct Case {
        int16_t from, to, minutes;
    };
    const Case cases[] = {
        {600, 600, 0},    {600, 645, 45},    {1430, 5, 15},  // past midnight
        {1439, 0, 1},     {0, 1439, 1439},
        {120, 60, 0},     // clock set back an hour: nothing, not a day
        {900, 100, 640},  // more than half a day behind reads as the next day
        {900, 180, 0},    // half a day behind is still a clock set back
    };
    for (const Case& c : cases)
        EXPECT_EQ(MinutesBetween(c.from, c.to), c.minutes) << c.from << " -> " << c.to;
}
