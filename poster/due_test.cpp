// On which days of a window a date line falls due. The door stores
// month-day-year or day.month.year by its DateStyle, and the style may have
// changed since, so every line is judged by its own form.
#include <cstdio>

#include "poster/norvxmsg.h"

namespace {

constexpr size_t DayLength = 2;

}  // namespace

namespace {

constexpr int DateLength = 10;

bool Digits(const std::string& text, size_t at, size_t count, int& value) {
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's
// days_from_civil).
long DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

bool Civil(int y, int m, int d, long& day) {
    if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
    day = DaysFromCivil(y, m, d);
    return true;
}

// A dated line of either stored form as a day number.
bool StoredDay(const std::string& line, long& day) {
    if (line.size() != DateLength) return false;
    int a = 0, b = 0, y = 0;
    if (!Digits(line, 0, 2, a) || !Digits(line, 3, 2, b) || !Digits(line, 6, 4, y)) return false;
    if (line[2] == '-' && line[5] == '-') return Civil(y, a, b, day);
    if (line[2] == '.' && line[5] == '.') return Civil(y, b, a, day);
    return false;
}

}  // namespace

bool DayNumberOf(const std::string& mmddyyyy, long& day) {
    return mmddyyyy.size() == DateLength && mmddyyyy[2] == '-' && StoredDay(mmddyyyy, day);
}

std::string DateOfDay(long z) {
    z += 719468;  // civil_from_days
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const long d = doy - (153 * mp + 2) / 5 + 1;
    const long m = mp < 10 ? mp + 3 : mp - 9;
    const long y = yoe + era * 400 + (m <= 2);
    char text[64];
    std::snprintf(text, sizeof text, "%02ld-%02ld-%04ld", m, d, y);
    return text;
}

DueWindow WindowOfToday(const std::string& today) {
    DueWindow window;
    window.Today = today;
    DayNumberOf(today, window.LastDay);
    window.FirstDay = window.MonthlyFirstDay = window.LastDay;
    return window;
}

namespace {

constexpr int LongestDayOfMonth = 31;
constexpr int FarthestYearsAhead = 100;

// The day of the month of a monthly line ("ALL-dd-y", "dd.ALL.y"), as
// stored; false for any other line.
bool MonthlyDayPart(const std::string& line, std::string& day) {
    const size_t dash = line.find('-');
    if (dash != std::string::npos) {
        if (line.compare(0, dash, "ALL") != 0) return false;
        day = line.substr(dash + 1, DayLength);
        return true;
    }
    const size_t dot = line.find('.');
    if (dot == std::string::npos) return false;
    const size_t next = line.find('.', dot + 1);
    if (line.substr(dot + 1, next == std::string::npos ? next : next - dot - 1) != "ALL") return false;
    day = line.substr(0, dot);
    return true;
}

std::string DayOfMonth(long day) { return DateOfDay(day).substr(3, DayLength); }

}  // namespace

std::vector<long> DueDaysWithin(const std::string& dateItem, const DueWindow& window) {
    std::vector<long> days;
    long dated = 0;
    std::string monthDay;
    if (StoredDay(dateItem, dated)) {
        if (dated >= window.FirstDay && dated <= window.LastDay) days.push_back(dated);
    } else if (MonthlyDayPart(dateItem, monthDay)) {
        // The window's days of the month, made once for all its records.
        static long first = 1, last = 0;
        static std::vector<std::string> dayParts;
        if (first != window.MonthlyFirstDay || last != window.LastDay) {
            first = window.MonthlyFirstDay;
            last = window.LastDay;
            dayParts.clear();
            for (long day = first; day <= last; ++day) dayParts.push_back(DayOfMonth(day));
        }
        for (size_t i = 0; i < dayParts.size(); ++i)
            if (dayParts[i] == monthDay) days.push_back(first + long(i));
    }
    return days;
}

bool DatedDay(const std::string& dateItem, long& day) { return StoredDay(dateItem, day); }

std::string NeverDueReason(const std::string& dateItem, long today) {
    long day = 0;
    std::string monthDay;
    if (StoredDay(dateItem, day)) {
        const int year = std::stoi(DateOfDay(day).substr(6));
        const int thisYear = std::stoi(DateOfDay(today).substr(6));
        if (year > thisYear + FarthestYearsAhead)
            return "the year " + std::to_string(year) + " is more than " +
                   std::to_string(FarthestYearsAhead) + " years away";
        return "";
    }
    if (MonthlyDayPart(dateItem, monthDay)) {
        int value = 0;
        if (monthDay.size() == DayLength && Digits(monthDay, 0, DayLength, value) && value >= 1 &&
            value <= LongestDayOfMonth)
            return "";
        return "no month has a day \"" + monthDay + "\"";
    }
    int a = 0, b = 0, y = 0;
    if (dateItem.size() == DateLength && Digits(dateItem, 0, 2, a) && Digits(dateItem, 3, 2, b) &&
        Digits(dateItem, 6, 4, y) && ((dateItem[2] == '-' && dateItem[5] == '-') ||
                                      (dateItem[2] == '.' && dateItem[5] == '.')))
        return "\"" + dateItem + "\" is no day of the calendar";
    return "the date line \"" + dateItem + "\" has no known form";
}
