// The usage screen of "parlex /?".
#pragma once
#include <string>
#include <vector>

std::vector<std::string> ParlexUsageLines();

// Clears the screen, writes the lines and ends with code 1.
[[noreturn]] void ShowParlexUsage();
