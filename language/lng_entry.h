// One entry of a .lng source and its 258-byte lng.ind record.
//
// An entry line reads   7---: "Enter a date ",30
// The number prefix is informative only; the text runs from the first double
// quote to the first double quote directly followed by a comma; the maximum
// length follows that pair.
#pragma once
#include <cstdint>
#include <string>

constexpr int EntryRecordSize = 258;
constexpr int LngLineLimit = 255;   // longer lines are cut when read
constexpr int MaxLengthLimit = 127;

struct EntryRecord {
    uint8_t TextLength;
    char Text[255];           // bytes past TextLength are undefined
    int8_t MaxLength;         // 0-127
    uint8_t TrailingSpaces;   // spaces the text must keep at its end
};
static_assert(sizeof(EntryRecord) == EntryRecordSize);

enum class EntryLineStatus {
    Ok,
    NoClosingPair,    // no double quote followed by a comma
    BadMaxLength,     // not a whole number from 0 to 127
};

// Comment lines start with ";". Empty lines are taken like comments: not
// counted, and kept in place when the source is rewritten.
bool IsCommentLine(const std::string& line);

// Parses an entry line (cut to LngLineLimit first) into `entry`.
EntryLineStatus ReadEntryLine(const std::string& line, EntryRecord& entry);

// The line as the editor writes it, without its line end: the text's own
// trailing spaces replaced by exactly TrailingSpaces spaces.
std::string WriteEntryLine(int number, const EntryRecord& entry);

// False when the text holds a double quote directly followed by a comma:
// its line would not read back as written.
bool TextCanBeWritten(const std::string& text);

std::string EntryText(const EntryRecord& entry);
void SetEntryText(EntryRecord& entry, const std::string& text);  // cut to 255
std::string WithoutTrailingSpaces(const std::string& text);
int CountTrailingSpaces(const std::string& text);

void EncodeEntryRecord(const EntryRecord& entry, char* bytes);
EntryRecord DecodeEntryRecord(const char* bytes);
