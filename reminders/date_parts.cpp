// The due date as typed into the entry screen and as stored on line 1.
#include "reminders/date_parts.h"
#include "platform/text.h"
#include "platform/gcc_warnings.h"

double NumericValue(const std::string& text) {
    size_t at = 0;
    auto skipBlanks = [&] {
        while (at < text.size() && text[at] == ' ') ++at;
    };
    skipBlanks();
    double sign = 1;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        if (text[at] == '-') sign = -1;
        ++at;
    }
    double value = 0, scale = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == ' ') continue;
        if (c == '.' && scale == 0) {
            scale = 1;
        } else if (c >= '0' && c <= '9') {
            if (scale == 0) {
                value = value * 10 + (c - '0');
            } else {
                scale /= 10;
                value += (c - '0') * scale;
            }
        } else {
            break;
        }
    }
    return sign * value;
}

namespace {

// "01" to "09" for a whole value of 1 to 9, else "".
std::string PaddedDigit(const std::string& typed) {
    const double value = NumericValue(typed);
    for (int digit = 1; digit <= 9; ++digit)
NORVX_RESTRICT_FALSE_POSITIVE_BEGIN
        if (value == digit) return "0" + std::to_string(digit);
NORVX_RESTRICT_FALSE_POSITIVE_END
    return "";
}

}  // namespace

std::string MonthPart(const std::string& typed) {
    if (NumericValue(typed) == 99) return "ALL";
    const std::string padded = PaddedDigit(typed);
    return padded.empty() ? typed : padded;
}

std::string DayPart(const std::string& typed) {
    const std::string padded = PaddedDigit(typed);
    return padded.empty() ? typed : padded;
}

// The date line is read back as a list item: a comma would end it early and
// a leading double quote would make it a quoted item.
bool DatePartStorable(const std::string& part) {
    if (part.find(',') != std::string::npos) return false;
    const size_t first = part.find_first_not_of(' ');
    return first == std::string::npos || part[first] != '"';
}

std::string DateLine(const std::string& style, const std::string& day,
                     const std::string& month, const std::string& year) {
    if (UpperCase(style) == "E") return day + "." + month + "." + year;
    return month + "-" + day + "-" + year;
}

bool DateStyleKnown(const std::string& style) {
    const std::string upper = UpperCase(style);
    return upper == "E" || upper == "U";
}
