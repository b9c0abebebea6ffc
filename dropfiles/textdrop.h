// What the text drop-file readers share: reading the lines, the "number
// of" conversion, and the port and log-on time rules.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "dropfiles/dropfile.h"
#include "platform/text_lines.h"

struct DropFileLines {
    std::vector<std::string> raw;  // every line of the file, untouched
    std::vector<std::string> line; // index 1..maxLines, trimmed if asked;
                                   // a line the file lacks is empty
    // Line `number` as read; empty when the file (or no read) gave none.
    const std::string& operator[](int number) const {
        static const std::string none;
        return number >= 0 && number < static_cast<int>(line.size()) ? line[number] : none;
    }
};

// Reads `path` into `lines`. A file that cannot be opened gives
// CannotOpen with `location`, any other read failure Error.
DropFileResult ReadDropFileLines(const std::string& path, int maxLines, bool trim,
                                 int16_t location, DropFileLines& lines);

// Writes `lines` (index 0 unused) to DropFilePath, each ended by CR LF,
// through a temporary beside it and one rename.
DropFileResult WriteDropFileLines(const std::vector<std::string>& lines);
// What follows the last \, / or : of a path.
std::string FileNameOf(const std::string& path);

// Blanks off both ends; NUL padding counts as blanks.
std::string TrimmedLine(const std::string& text);
// Spaces off the front only.
std::string LeftTrimmed(const std::string& text);

// The leading numeric value (blanks skipped, stops at the first character
// that is not part of the number, none gives 0), held at the limits of the
// field it goes into: hosts write 4294967295 for "unlimited".
int16_t NumberOf16(const std::string& text);
int32_t NumberOf32(const std::string& text);

// The line to write for a number read from `readText`: the host's own
// figure ("4294967295" for unlimited) while the field still holds the
// limit reading held it at, else the value in decimal.
std::string NumberLine16(int16_t value, const std::string& readText);
std::string NumberLine32(int32_t value, const std::string& readText);

// True for "Y" alone.
bool YesFlag(const std::string& text);
// A number "with its sign blank": " 10", "-5".
std::string SignBlankNumber(int32_t value);

// ComPort from ComPortText without its first three characters; outside
// 1-15 the session is local.
void ApplyPortRule(DropFileState& state);
// LogonMinute from LogonTime: first two characters x 60 + last two.
void ApplyLogonTimeRule();
// LogonTime is now as HH:MM, and LogonMinute from it.
void ApplyNoLogonTimeRule();
// LogonTime from the first five characters of `line`, trimmed, and the
// log-on time rule; an empty one counts from the door's start.
void TakeLogonTimeFrom(const std::string& line);
// The log-on line of CALLINFO.BBS and USERINFO.DAT, one rule of their
// tables: kept as CALLINFO.BBS's line 11, and its time taken.
void TakeLogonLine(const std::string& line, DropFileState&);
// Today as MM-DD-YY.
std::string TodayMmDdYy();
