// Small text helpers for DOS-era names and fields, the same in every room.
#pragma once
#include <string>

// a-z to A-Z and nothing else: DOS names, stored recipients and typed keys
// must not change with the locale.
std::string UpperCased(std::string text);
// Blanks (spaces only) off both ends.
std::string Trimmed(const std::string& text);
// The last two decimal digits, zero-padded: 7 -> "07", 2026 -> "26".
std::string TwoDigits(int value);

