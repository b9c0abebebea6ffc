/*
 * Splits a text drop file into numbered lines, converts their text to numbers, and writes lines
 * back as a whole file. Numbers pass through a wide 64-bit value first and are then held to the
 * field's limits, and the host's text is kept so that a held figure can be written back unchanged.
 * The port and log-on rules work on the shared SessionInfo: they read a text member set earlier
 * and derive the numeric one from it, so the text has to be in place before the rule runs.
 */
#include "dropfiles/textdrop.h"

#include <algorithm>
#include <limits>

#include "dropfiles/session.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/gcc_warnings.h"
#include "platform/text.h"

namespace {

// Hosts pad fixed-width fields with NUL as well as with blanks.
constexpr char Blanks[] = {' ', '\0'};
// The searches below need this explicit count. Taken as a C string, Blanks would end at its NUL
// and only the space would be looked for.
constexpr size_t BlankCount = sizeof Blanks;

bool IsBlank(char c) { return c == ' ' || c == '\0'; }

int64_t LeadingNumber(const std::string& text) {
    // Once the value reaches the ceiling, further digits are passed over, so a long run of digits
    // cannot overflow: twenty nines stop at 9999999999999. That is still beyond both field types,
    // so HeldToField gives the limit.
    constexpr int64_t Ceiling = int64_t{1} << 40;  // far past any field
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    // One sign is taken, and only directly before the digits: "-5" gives -5, but "- 5" gives 0.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < Ceiling) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// The comparison is done in 64 bits, before the narrowing cast, so 70000 becomes 32767 in an
// int16_t and does not wrap.
template <typename Field>
Field HeldToField(int64_t value) {
    if (value > std::numeric_limits<Field>::max()) return std::numeric_limits<Field>::max();
    if (value < std::numeric_limits<Field>::min()) return std::numeric_limits<Field>::min();
    return static_cast<Field>(value);
}

// The sign and digits LeadingNumber reads.
std::string LeadingFigure(const std::string& text) {
    // This scan has to accept the same characters as LeadingNumber, or the text written back would
    // not be the figure that was compared. Leading zeros and a plus sign survive, while padding
    // and trailing text do not.
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    size_t end = i < text.size() && (text[i] == '-' || text[i] == '+') ? i + 1 : i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return text.substr(i, end - i);
}

// With "4294967295" read into an int32_t, the figure differs from its held value 2147483647, so
// the line counts as held. While the field still has 2147483647 the host's text goes back; after a
// change to 100 the line is "100". A figure that fitted is written in decimal from the field.
template <typename Field>
std::string NumberLine(Field value, const std::string& readText) {
    const int64_t figure = LeadingNumber(readText);
    const bool held = figure != static_cast<int64_t>(HeldToField<Field>(figure));
    if (held && value == HeldToField<Field>(figure)) return LeadingFigure(readText);
    return std::to_string(value);
}

std::string LastChars(const std::string& text, size_t count) {
    return text.size() <= count ? text : text.substr(text.size() - count);
}

}  // namespace

DropFileResult ReadDropFileLines(const std::string& path, int maxLines, bool trim,
                                 int16_t location, DropFileLines& lines) {
    std::string bytes;
    if (const FileResult read = ReadWholeFile(path, bytes); !read)
        return DropFileCannotOpen(read, location);
    lines.raw = SplitTextLines(bytes);
    // One extra element lets the index be the line number. The assign also clears whatever an
    // earlier read left, so lines missing from a short file are empty.
    lines.line.assign(maxLines + 1, std::string());
    for (int n = 1; n <= maxLines && n <= static_cast<int>(lines.raw.size()); ++n) {
        const std::string& text = lines.raw[n - 1];
        lines.line[n] = trim ? TrimmedLine(text) : text;
    }
    return DropFileDone();
}

DropFileResult WriteDropFileLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t n = 1; n < lines.size(); ++n) text += lines[n] + "\r\n";
    const std::string& path = SessionInfo.DropFilePath;
    // The temporary's name is the full file name plus the ending, as in "SFDOORS.DAT.NEW". The
    // text is passed by pointer and so has to live until the call returns.
    const FileResult written = ReplaceFile({path, FileNameOf(path) + ".NEW", &text});
    return written ? DropFileDone() : DropFileFailed(written, 0);
}

std::string FileNameOf(const std::string& path) {
    // The colon covers a drive without a directory: "C:DOOR.SYS" gives "DOOR.SYS". A path that
    // ends in a separator gives an empty name.
    const size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string TrimmedLine(const std::string& text) {
    const size_t first = text.find_first_not_of(Blanks, 0, BlankCount);
    // Text of blanks alone has to leave here, since the length below is counted from a first
    // character that exists.
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(Blanks, std::string::npos, BlankCount) - first + 1);
}

std::string LeftTrimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

int16_t NumberOf16(const std::string& text) { return HeldToField<int16_t>(LeadingNumber(text)); }
int32_t NumberOf32(const std::string& text) { return HeldToField<int32_t>(LeadingNumber(text)); }

std::string NumberLine16(int16_t value, const std::string& readText) {
    return NumberLine(value, readText);
}
std::string NumberLine32(int32_t value, const std::string& readText) {
    return NumberLine(value, readText);
}

// The match is exact, so "y" and "Y " are false; a caller with untrimmed lines trims first.
bool YesFlag(const std::string& text) { return text == "Y"; }

NORVX_RESTRICT_FALSE_POSITIVE_BEGIN
std::string SignBlankNumber(int32_t value) {
    return (value < 0 ? "" : " ") + std::to_string(value);
}
NORVX_RESTRICT_FALSE_POSITIVE_END

void ApplyPortRule(DropFileState& state) {
    const std::string& text = SessionInfo.ComPortText;
    // "COM2" leaves "2". Text of three characters or fewer has no number and gives 0, which the
    // check below turns into a local session.
    SessionInfo.ComPort = NumberOf16(text.size() > 3 ? text.substr(3) : std::string());
    if (SessionInfo.ComPort < 1 || SessionInfo.ComPort > 15) {
        SessionInfo.ComPort = 0;
        SessionInfo.ConnectSpeed = "LOCAL";
        state.LocalMode = true;
    }
}

void ApplyLogonTimeRule() {
    const std::string& time = SessionInfo.LogonTime;
    // Reading stops at the colon, so a one-digit hour works too: "9:45" gives "9:" = 9 and 45,
    // which is 9 * 60 + 45 = 585.
    const int hour = NumberOf16(time.substr(0, 2)), minute = NumberOf16(LastChars(time, 2));
    // A time that no clock shows ("99:99") would make the minutes used
    // negative: count from the door's start instead. The text stays as read.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
        const ClockTime now = ClockNow();
        SessionInfo.LogonMinute = static_cast<int16_t>(now.hour * 60 + now.minute);
        return;
    }
    SessionInfo.LogonMinute = static_cast<int16_t>(hour * 60 + minute);
}

void ApplyNoLogonTimeRule() {
    const ClockTime now = ClockNow();
    SessionInfo.LogonTime = TwoDigits(now.hour) + ":" + TwoDigits(now.minute);
    ApplyLogonTimeRule();
}

void TakeLogonTimeFrom(const std::string& line) {
    // The trim comes after the cut to five characters, so leading blanks use up part of the five.
    SessionInfo.LogonTime = TrimmedLine(line.substr(0, 5));
    // A missing line is no log-on at midnight.
    if (SessionInfo.LogonTime.empty()) ApplyNoLogonTimeRule();
    else ApplyLogonTimeRule();
}

void TakeLogonLine(const std::string& line, DropFileState&) {
    // The whole line is kept besides the time, because WriteUserInfoDat writes this member back
    // and not LogonTime.
    SessionInfo.CallInfoLine11 = line;
    TakeLogonTimeFrom(line);
}

std::string TodayMmDdYy() {
    const ClockTime now = ClockNow();
    return TwoDigits(now.month) + "-" + TwoDigits(now.day) + "-" + TwoDigits(now.year);
}
