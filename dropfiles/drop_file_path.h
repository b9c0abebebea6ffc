// Where the drop file is, from line 1 of the configuration: read by the
// framework at start-up and by the poster when it passes over those lines.
#pragma once
#include <string>

// Trimmed, upper-cased, then %PCBDRIVE%, %PCBDIR%, %PCBNODE% and %WCNODEID%
// replaced, each at its first occurrence.
std::string DropFilePathFromLine(const std::string& line);
