// The days a stored date line falls due on, looked at ahead: either stored
// form, monthly lines, month ends and leap days.
#include <gtest/gtest.h>

#include "reminders/due_days.h"

namespace {

long Day(int y, int m, int d) {
    long n = 0;
    EXPECT_TRUE(DayNumber(y, m, d, n)) << y << "-" << m << "-" << d;
    return n;
}

TEST(DueDays, FirstDayInTheWindow) {
    const long first = Day(2026, 2, 26), last = Day(2026, 3, 4);  // over a month end
    struct Case {
        const char* line;
        bool due;
        long day;
    } cases[] = {
        {"02-26-2026", true, Day(2026, 2, 26)},   // today
        {"03-04-2026", true, Day(2026, 3, 4)},    // the window's last day
        {"04.03.2026", true, Day(2026, 3, 4)},    // day.month.year
        {"03-05-2026", false, 0},                 // the day after
        {"02-25-2026", false, 0},                 // past: never posted
        {"ALL-02-1996", true, Day(2026, 3, 2)},   // monthly, the next 2nd
        {"01.ALL.1996", true, Day(2026, 3, 1)},   // monthly, dotted
        {"ALL-27-2026", true, Day(2026, 2, 27)},
        {"ALL-30-2026", false, 0},                // February has no 30th
        {"02-30-2026", false, 0},                 // no such day
        {"", false, 0},
        {"garbage", false, 0},
        {"AL-02-1996", false, 0},
    };
    for (const Case& c : cases) {
        long due = -1;
        EXPECT_EQ(FirstDueDay(c.line, first, last, due), c.due) << c.line;
        if (c.due) {
            EXPECT_EQ(due, c.day) << c.line;
        }
    }
}

TEST(DueDays, TextInTheDoorsDateStyle) {
    EXPECT_EQ(DayText(Day(2028, 2, 29), "U"), "02-29-2028");
    EXPECT_EQ(DayText(Day(2028, 2, 29), "e"), "29.02.2028");
    EXPECT_EQ(DayText(Day(1970, 1, 1), "U"), "01-01-1970");
    EXPECT_EQ(Day(1970, 1, 2) - Day(1970, 1, 1), 1);
    long n = 0;
    EXPECT_FALSE(DayNumber(2027, 2, 29, n));
    EXPECT_FALSE(DayNumber(2027, 13, 1, n));
}

}  // namespace
