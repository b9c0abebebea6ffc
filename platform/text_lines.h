// Text files as lines, whatever wrote them.
#pragma once
#include <string>
#include <vector>

// The lines of a text file whatever their ends: CR LF, LF, CR alone, and
// the CR CR LF of a host that wrote CR LF through a text-mode stream. A
// last line without an end is a line; a DOS end-of-file mark ends the text.
std::vector<std::string> SplitTextLines(const std::string& bytes);
