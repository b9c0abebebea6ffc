// Where the drop file is, from line 1 of the configuration: read by the
// framework at start-up and by the poster when it passes over those lines.
#pragma once
#include <string>
#include <vector>

// Trimmed, upper-cased, then %PCBDRIVE%, %PCBDIR%, %PCBNODE% and %WCNODEID%
// replaced, each at its first occurrence.
std::string DropFilePathFromLine(const std::string& line);

// The framework's lines at the top of the configuration: four, six when line
// 1 names GTUSER.BBS (its port and node follow).
size_t FrameworkLineCount(const std::vector<std::string>& lines);
