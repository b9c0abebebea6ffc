// Code page 437, the programs' own character set, and the Unicode that the
// sysop's terminal speaks.
#pragma once
#include <cstdint>
#include <string>

// Code page 437 byte to UTF-8.
std::string Cp437ToUtf8(uint8_t ch);

// The byte 128-255 of code page 437 for a character typed on the sysop's
// terminal, or -1 when code page 437 has none.
int Cp437FromUnicode(char32_t u);
