// Items of a comma-separated list, as the configuration file and the date
// and language lines of REMIND.DAT are read.
#pragma once
#include <string>
#include <vector>

// One item of a list that may run over lines: leading blanks skipped, ends
// at a comma or the line's end, a quoted item may hold commas.
// `line`/`column` say where reading goes on. False when no line is left.
bool NextListItem(const std::vector<std::string>& lines, size_t& line, size_t& column,
                  std::string& item);
// The first item of one line (how the poster reads a date line).
std::string ListItemOf(const std::string& line);
