#include "reminders/due_days.h"

#include <cctype>
#include <cstdio>

#include "platform/clock.h"
#include "platform/text.h"

namespace {

constexpr size_t DateLength = 10;
constexpr size_t PartLength = 2;
constexpr char Monthly[] = "ALL";

struct Civil {
    int year, month, day;
};

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// The proleptic Gregorian calendar both ways (days_from_civil and
// civil_from_days, after Howard Hinnant).
long DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Civil CivilFromDays(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

bool Digits(const std::string& text, size_t at, size_t count, int& value) {
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// A dated line of either stored form as its day.
bool DatedDay(const std::string& line, long& day) {
    if (line.size() != DateLength) return false;
    int a = 0, b = 0, y = 0;
    if (!Digits(line, 0, 2, a) || !Digits(line, 3, 2, b) || !Digits(line, 6, 4, y)) return false;
    if (line[2] == '-' && line[5] == '-') return DayNumber(y, a, b, day);
    if (line[2] == '.' && line[5] == '.') return DayNumber(y, b, a, day);
    return false;
}

// The day of the month a monthly line names, as stored ("05"), or "".
std::string MonthlyDay(const std::string& line) {
    const size_t dash = line.find('-');
    if (dash != std::string::npos && line.compare(0, dash, Monthly) == 0)
        return line.substr(dash + 1, PartLength);
    const size_t dot = line.find('.');
    if (dot == std::string::npos) return "";
    const size_t next = line.find('.', dot + 1);
    const std::string month = line.substr(dot + 1, next == std::string::npos ? next : next - dot - 1);
    return month == Monthly ? line.substr(0, dot) : "";
}

}  // namespace

bool DayNumber(int year, int month, int day, long& number) {
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
    number = DaysFromCivil(year, month, day);
    return true;
}

long DayNumberToday() {
    const ClockTime now = ClockNow();
    long today = 0;
    DayNumber(now.year, now.month, now.day, today);
    return today;
}

bool FirstDueDay(const std::string& dateLine, long first, long last, long& due) {
    if (DatedDay(dateLine, due)) return due >= first && due <= last;
    const std::string monthDay = MonthlyDay(dateLine);
    if (monthDay.empty()) return false;
    for (long day = first; day <= last; ++day) {
        if (TwoDigits(CivilFromDays(day).day) != monthDay) continue;
        due = day;
        return true;
    }
    return false;
}

std::string DayText(long number, const std::string& style) {
    const Civil c = CivilFromDays(number);
    char text[32];
    if (UpperCase(style) == "E")
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", c.day, c.month, c.year);
    else
        std::snprintf(text, sizeof text, "%02d-%02d-%04d", c.month, c.day, c.year);
    return text;
}
