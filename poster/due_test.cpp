// On which days of a window a date line falls due. The door stores
// month-day-year or day.month.year by its DateStyle, and the style may have
// changed since, so every line is judged by its own form (the calendar and
// the forms are the door's and the poster's, in reminders/due_days).
#include <cctype>

#include "poster/norvxmsg.h"
#include "reminders/due_days.h"

namespace {

constexpr size_t DateLength = 10;
constexpr size_t DayLength = 2;

}  // namespace

bool DayNumberOf(const std::string& mmddyyyy, long& day) {
    return mmddyyyy.size() == DateLength && mmddyyyy[2] == '-' && StoredDay(mmddyyyy, day);
}

std::string DateOfDay(long day) { return DayText(day, "U"); }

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
        const bool digits = monthDay.size() == DayLength &&
                            std::isdigit(static_cast<unsigned char>(monthDay[0])) &&
                            std::isdigit(static_cast<unsigned char>(monthDay[1]));
        if (digits && std::stoi(monthDay) >= 1 && std::stoi(monthDay) <= LongestDayOfMonth)
            return "";
        return "no month has a day \"" + monthDay + "\"";
    }
    if (HasDateShape(dateItem))
        return "\"" + dateItem + "\" is no day of the calendar";
    return "the date line \"" + dateItem + "\" has no known form";
}
