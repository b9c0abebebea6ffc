// PCBoard's day numbers (USERS.SYS dates): 1 January 1900 is day 1.
#pragma once
#include <cstdint>
#include <string>

// The count for a four-digit year; every year divisible by 4 counts as a
// leap year, as the host counts it.
int32_t PcbDayNumber(int year, int month, int day);
// From a YYMMDD text, the year taken as 1900 + YY; empty or all zeros is 0.
int32_t PcbDayNumberOfYymmdd(const std::string& yymmdd);
