/*
 * Small ASCII-only string helpers without shared state, whose results do not depend on the locale
 * except where strcasecmp compares settings.
 */
#include "platform/text.h"

#include <strings.h>

std::string Trimmed(const std::string& text, std::string_view blanks) {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string UpperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string TwoDigits(int value) {
    // The second modulo keeps negative figures in range: -3 gives -3, then 97, so "97" and no
    // character below '0'.
    const int lastTwo = (value % 100 + 100) % 100;
    return {static_cast<char>('0' + lastTwo / 10), static_cast<char>('0' + lastTwo % 10)};
}

bool YesSetting(const char* value) {
    if (!value) return false;
    for (const char* yes : {"1", "Y", "YES", "ON", "TRUE"})
        if (strcasecmp(value, yes) == 0) return true;
    return false;
}
