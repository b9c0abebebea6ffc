// The due date as typed into the entry screen and as stored on line 1 of a
// record.
#pragma once
#include <string>

// BASIC's VAL: blanks skipped, sign, digits, one decimal point; 0 when the
// text does not start with a number.
double NumericValue(const std::string& text);
// 1-9 become "01"-"09", 99 becomes "ALL" (months only), anything else stays.
std::string MonthPart(const std::string& typed);
std::string DayPart(const std::string& typed);
// False for a part that would not read back as itself from REMIND.DAT.
bool DatePartStorable(const std::string& part);
std::string DateLine(const std::string& style, const std::string& day,
                     const std::string& month, const std::string& year);
// "E" (day.month.year) or "U" (month-day-year), in either case.
bool DateStyleKnown(const std::string& style);
