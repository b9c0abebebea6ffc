// The days on which a stored date line falls due, by the poster's rule: a
// dated line (month-day-year or day.month.year, whichever style wrote it)
// on its own day, a monthly one ("ALL" for the month, in either form) on
// its day of every month. For a look ahead, such as the log-on notice.
#pragma once
#include <string>

// Days counted from 1970-01-01; false for a date that does not exist.
bool DayNumber(int year, int month, int day, long& number);
// A dated line of either stored form (MM-DD-YYYY, DD.MM.YYYY) as its day;
// false for any other line, or a day the calendar lacks.
bool StoredDay(const std::string& dateLine, long& day);
// The two-digit shape of a dated line, whether or not the day exists.
bool HasDateShape(const std::string& dateLine);
// The day of the month a monthly line names, as stored ("05" of
// "ALL-05-1996" or "05.ALL.1996"); false for any other line.
bool MonthlyDayPart(const std::string& dateLine, std::string& day);
long DayNumberToday();
// The first day from `first` to `last` on which `dateLine` falls due.
bool FirstDueDay(const std::string& dateLine, long first, long last, long& due);
// A day as the door writes dates: "E" day.month.year, else month-day-year.
std::string DayText(long number, const std::string& style);
