#include <gtest/gtest.h>

#include <chrono>

#include "dropfiles/pcboard_days.h"

namespace {

using namespace std::chrono;

TEST(PcbDayNumber, NamedDays) {
    EXPECT_EQ(PcbDayNumber(1900, 1, 1), 1);
    EXPECT_EQ(PcbDayNumber(1999, 12, 31), 36524);
    // A leap year's January and February, and the March after them.
    EXPECT_EQ(PcbDayNumber(1996, 1, 31), 35094);
    EXPECT_EQ(PcbDayNumber(1996, 2, 29), 35123);
    EXPECT_EQ(PcbDayNumber(1996, 3, 1), 35124);
    EXPECT_EQ(PcbDayNumber(2000, 2, 29), 36584);
    // Past 32767: the field takes the low 16 bits.
    EXPECT_EQ(PcbDayNumber(2026, 12, 31), 46386);
}

// From 1900 to 2099 every day is one more than the day before it.
TEST(PcbDayNumber, CountsTheCalendarsDays) {
    const sys_days base = sys_days(year(1899) / December / 31);
    for (sys_days d = sys_days(year(1900) / January / 1); d <= sys_days(year(2099) / December / 31);
         d += days(1)) {
        const year_month_day ymd(d);
        const int32_t want = (d - base).count();
        ASSERT_EQ(PcbDayNumber(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))), want)
            << int(ymd.year()) << "-" << unsigned(ymd.month()) << "-" << unsigned(ymd.day());
    }
}

TEST(PcbDayNumber, OfTheYymmddText) {
    struct Case {
        const char* text;
        int32_t want;
    };
    const Case cases[] = {
        {"", 0},           {"000000", 0},     {"      ", 0}, {"991231", 36524},
        {"960229", 35123}, {"960131", 35094}, {"000101", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(PcbDayNumberOfYymmdd(c.text), c.want) << '"' << c.text << '"';
}

}  // namespace
