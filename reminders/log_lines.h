// NORVX.LOG's line shapes, written by the door and the poster alike.
#pragma once
#include <string>
#include <vector>

#include "platform/file_result.h"

std::string LogSeparatorLine();
std::string LogHeaderLine(const std::string& date, const std::string& time,
                          const std::string& text);
std::string LogEventLine(const std::string& time, const std::string& text);
std::string LogDetailLine(const std::string& text);
std::string LogDateNow();   // MM-DD-YYYY
std::string LogTimeNow();   // HH:MM:SS
// A line whose first columns are blank for the date's width (event and
// detail lines) with `date` there; any other line as it is.
std::string DatedLogLine(const std::string& line, const std::string& date);
// Opens NORVX.LOG for appending, writes the lines with CR LF, closes it.
// Every line carries its date, so one read alone, or written before a
// session's header, or by another node between a header and its lines,
// still says its day.
FileResult AppendToLog(const std::vector<std::string>& lines);
