#include "dropfiles/pcboard_days.h"

#include "dropfiles/textdrop.h"

namespace {

constexpr int32_t DaysBeforeMonth[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

std::string Part(const std::string& text, size_t from, size_t count) {
    return from < text.size() ? text.substr(from, count) : std::string();
}

}  // namespace

int32_t PcbDayNumber(int year, int month, int day) {
    // Hundredths of days: a leap year's January and February lie one
    // hundredth earlier, which drops them a whole day after the division.
    int64_t p = int64_t{year} * 36525;
    if (p % 100 == 0 && month < 3) p -= 1;
    int64_t n = (p - int64_t{1900} * 36525) / 100;
    n += day + (month >= 2 && month <= 12 ? DaysBeforeMonth[month] : 0);
    return static_cast<int32_t>(n);
}

int32_t PcbDayNumberOfYymmdd(const std::string& yymmdd) {
    if (TrimmedLine(yymmdd).empty() || yymmdd.find_first_not_of('0') == std::string::npos)
        return 0;
    return PcbDayNumber(1900 + NumberOf16(Part(yymmdd, 0, 2)), NumberOf16(Part(yymmdd, 2, 2)),
                        NumberOf16(Part(yymmdd, 4, 2)));
}
