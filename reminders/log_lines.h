// NORVX.LOG's line shapes, written by the door and the poster alike.
#pragma once
#include <string>
#include <vector>

std::string LogSeparatorLine();
std::string LogHeaderLine(const std::string& date, const std::string& time,
                          const std::string& text);
std::string LogEventLine(const std::string& time, const std::string& text);
std::string LogDetailLine(const std::string& text);
std::string LogDateNow();   // MM-DD-YYYY
std::string LogTimeNow();   // HH:MM:SS
// Opens NORVX.LOG for appending, writes the lines with CR LF, closes it.
// Returns 0 or an errno value.
int AppendLogLines(const std::vector<std::string>& lines);
