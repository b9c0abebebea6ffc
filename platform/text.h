// Text helpers every room shares. ASCII rules: DOS names and the hosts'
// fields are ASCII, and code page 437 letters stay as they were typed.
#pragma once
#include <string>
#include <string_view>

// Blanks off both ends: spaces, or the bytes `blanks` names (NUL padding is
// the drop files' own rule).
std::string Trimmed(const std::string& text, std::string_view blanks = " ");
// a-z as A-Z; every other byte as it is.
std::string UpperCase(std::string text);
// The last two digits of a clock or date figure: 7 -> "07", 2026 -> "26".
std::string TwoDigits(int value);
// An on/off setting from the environment: 1, Y, YES, ON or TRUE in any
// case; unset or anything else is off.
bool YesSetting(const char* value);
