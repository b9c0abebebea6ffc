// The days on which a stored date line falls due, by the poster's rule: a
// dated line (month-day-year or day.month.year, whichever style wrote it)
// on its own day, a monthly one ("ALL" for the month, in either form) on
// its day of every month. For a look ahead, such as the log-on notice.
#pragma once
#include <string>

// Days counted from 1970-01-01; false for a date that does not exist.
bool DayNumber(int year, int month, int day, long& number);
long DayNumberToday();
// The first day from `first` to `last` on which `dateLine` falls due.
bool FirstDueDay(const std::string& dateLine, long first, long last, long& due);
// A day as the door writes dates: "E" day.month.year, else month-day-year.
std::string DayText(long number, const std::string& style);
