// The directory search behind the selection box.
#pragma once
#include <string>
#include <vector>

// "*" stands for any run of characters and "?" for any one; letters match
// blind to case, as DOS names do.
bool MaskMatches(const std::string& pattern, const std::string& name);

// Names (without their path) of every entry of the mask's directory that
// the mask's last part matches, files and directories alike, in the order
// the directory gives them. "." and ".." are not listed.
std::vector<std::string> SearchFiles(const std::string& mask);
