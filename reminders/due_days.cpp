/*
 * Turns stored date lines into day counts, and day counts back into text, so that due dates can be
 * compared as plain numbers. FirstDueDay first tries the line as a full date through StoredDay,
 * which splits it and lets DayNumber check it against the calendar. Failing that, it takes the
 * line as monthly and walks the window day by day. No state is kept between calls.
 */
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

// The month must already be 1 to 12, as it indexes the table; DayNumber tests it first. 1900 has
// no leap day, 2000 has one.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// The proleptic Gregorian calendar both ways (days_from_civil and
// civil_from_days, after Howard Hinnant).
long DaysFromCivil(int y, int m, int d) {
    // Years start in March here, so a leap day falls at the year's end and shifts no later month;
    // January and February count to the year before.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Civil CivilFromDays(long z) {
    // Day 0 becomes 719468: era 4, year 369 of it, day 306 counted from March, hence 1970-01-01.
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

struct DateParts {
    int first = 0, second = 0, year = 0;
    char separator = 0;
};

bool SplitDate(const std::string& line, DateParts& parts) {
    // The length is tested first, so the fixed positions read here and by Digits exist.
    if (line.size() != DateLength || line[2] != line[5] || (line[2] != '-' && line[2] != '.'))
        return false;
    parts.separator = line[2];
    return Digits(line, 0, 2, parts.first) && Digits(line, 3, 2, parts.second) &&
           Digits(line, 6, 4, parts.year);
}

}  // namespace

bool StoredDay(const std::string& line, long& day) {
    DateParts p;
    if (!SplitDate(line, p)) return false;
    if (p.separator == '-') return DayNumber(p.year, p.first, p.second, day);
    return DayNumber(p.year, p.second, p.first, day);
}

bool HasDateShape(const std::string& line) {
    DateParts p;
    return SplitDate(line, p);
}

bool MonthlyDayPart(const std::string& line, std::string& day) {
    const size_t dash = line.find('-');
    if (dash != std::string::npos) {
        if (line.compare(0, dash, Monthly) != 0) return false;
        // "ALL-05-1996" has its dash at 3, so "05" is taken from position 4.
        day = line.substr(dash + 1, PartLength);
        return true;
    }
    const size_t dot = line.find('.');
    if (dot == std::string::npos) return false;
    const size_t next = line.find('.', dot + 1);
    // Without a second dot, npos serves as the count and the rest of the line is compared.
    if (line.substr(dot + 1, next == std::string::npos ? next : next - dot - 1) != Monthly)
        return false;
    day = line.substr(0, dot);
    return true;
}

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
    // A real date is settled here; `due` is set even when the day lies outside the window and the
    // result is false.
    if (StoredDay(dateLine, due)) return due >= first && due <= last;
    std::string monthDay;
    if (!MonthlyDayPart(dateLine, monthDay) || monthDay.empty()) return false;
    for (long day = first; day <= last; ++day) {
        // Compared as text, so a monthly "31" passes over months of 30 days or fewer.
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
