/*
 * Converts an entry between three forms: a source line, a record in memory and a packed block of
 * bytes. Reading takes the text between the opening quote and the closing pair, then the number
 * after it; writing rebuilds the same shape. The text has no ending zero byte, so it passes
 * through EntryText and SetEntryText, which go by TextLength.
 */
#include "language/lng_entry.h"

#include <algorithm>
#include <cstring>

namespace {

const char ClosingPair[] = "\",";

// The carriage return is included so that a number before a CR LF line end still parses.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A whole number 0-127 with nothing but blanks around it.
bool ParseMaxLength(const std::string& digits, int& value) {
    size_t first = 0, last = digits.size();
    while (first < last && IsBlank(digits[first])) ++first;
    while (last > first && IsBlank(digits[last - 1])) --last;
    if (first == last) return false;
    value = 0;
    for (size_t i = first; i < last; ++i) {
        if (digits[i] < '0' || digits[i] > '9') return false;
        value = value * 10 + (digits[i] - '0');
        // Tested after each digit, so a long row of digits cannot overflow: "1275" is refused at
        // its fourth digit. On a refusal `value` may hold a partial number.
        if (value > MaxLengthLimit) return false;
    }
    return true;
}

// 7 gives "7---" and 12 gives "12--"; numbers of four digits or more get no dashes.
std::string NumberPrefix(int number) {
    std::string prefix = std::to_string(number);
    if (prefix.size() < 4) prefix.append(4 - prefix.size(), '-');
    return prefix;
}

}  // namespace

bool IsCommentLine(const std::string& line) {
    return line.empty() || line[0] == ';';
}

EntryLineStatus ReadEntryLine(const std::string& line, EntryRecord& entry) {
    // Cut before the search, so a closing pair beyond the limit is not found and the line is
    // refused.
    const std::string cut = line.substr(0, LngLineLimit);
    const size_t quote = cut.find('"');
    if (quote == std::string::npos) return EntryLineStatus::NoClosingPair;
    const std::string rest = cut.substr(quote + 1);
    // Quotes inside the text are allowed while no comma follows: from "Say "hi" now",30 comes the
    // text Say "hi" now and the number 30.
    const size_t pair = rest.find(ClosingPair);
    if (pair == std::string::npos) return EntryLineStatus::NoClosingPair;
    int maxLength = 0;
    // Checked before `entry` is touched, so a refused line leaves it as it was.
    if (!ParseMaxLength(rest.substr(pair + 2), maxLength))
        return EntryLineStatus::BadMaxLength;
    const std::string text = rest.substr(0, pair);
    SetEntryText(entry, text);
    entry.MaxLength = static_cast<int8_t>(maxLength);
    entry.TrailingSpaces = static_cast<uint8_t>(CountTrailingSpaces(text));
    return EntryLineStatus::Ok;
}

// The text is written without any check, so ask TextCanBeWritten first.
std::string WriteEntryLine(int number, const EntryRecord& entry) {
    std::string line = NumberPrefix(number) + ": \"";
    line += WithoutTrailingSpaces(EntryText(entry));
    line.append(entry.TrailingSpaces, ' ');
    line += ClosingPair;
    line += std::to_string(entry.MaxLength);
    return line;
}

// A quote at the very end of the text is allowed: the closing pair's own quote follows it, and the
// search still finds the right pair.
bool TextCanBeWritten(const std::string& text) {
    return text.find(ClosingPair) == std::string::npos;
}

std::string EntryText(const EntryRecord& entry) {
    return std::string(entry.Text, entry.TextLength);
}

// Leaves MaxLength and TrailingSpaces alone; a caller that changes the text must keep them in
// step.
void SetEntryText(EntryRecord& entry, const std::string& text) {
    const size_t length = std::min<size_t>(text.size(), sizeof entry.Text);
    std::memcpy(entry.Text, text.data(), length);
    entry.TextLength = static_cast<uint8_t>(length);
}

std::string WithoutTrailingSpaces(const std::string& text) {
    return text.substr(0, text.size() - CountTrailingSpaces(text));
}

// Counts spaces only, not tabs. A text of nothing but spaces counts in full.
int CountTrailingSpaces(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return static_cast<int>(text.size() - end);
}

// Byte 0 is the length, 1 to 255 the text field, 256 and 257 the two numbers. The field is copied
// whole, so the positions do not depend on the text.
void EncodeEntryRecord(const EntryRecord& entry, char* bytes) {
    bytes[0] = static_cast<char>(entry.TextLength);
    std::memcpy(bytes + 1, entry.Text, sizeof entry.Text);
    bytes[256] = static_cast<char>(entry.MaxLength);
    bytes[257] = static_cast<char>(entry.TrailingSpaces);
}

EntryRecord DecodeEntryRecord(const char* bytes) {
    EntryRecord entry;
    entry.TextLength = static_cast<uint8_t>(bytes[0]);
    std::memcpy(entry.Text, bytes + 1, sizeof entry.Text);
    entry.MaxLength = static_cast<int8_t>(bytes[256]);
    entry.TrailingSpaces = static_cast<uint8_t>(bytes[257]);
    return entry;
}
