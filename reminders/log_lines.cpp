// NORVX.LOG: opened, appended to and closed for every entry, so the file is
// whole after each one.
#include "reminders/log_lines.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"

namespace {

constexpr size_t SeparatorWidth = 70;
// Ten columns for the date and two blanks, so an event's time stands under the header's time once
// DatedLogLine has filled in the date.
const std::string EventIndent(12, ' ');
const std::string DetailIndent(20, ' ');

}  // namespace

std::string LogSeparatorLine() { return std::string(SeparatorWidth, '='); }

std::string LogHeaderLine(const std::string& date, const std::string& time,
                          const std::string& text) {
    return date + "  " + time + "  " + text;
}

std::string LogEventLine(const std::string& time, const std::string& text) {
    return EventIndent + time + "  " + text;
}

std::string LogDetailLine(const std::string& text) { return DetailIndent + text; }

std::string LogDateNow() {
    const ClockTime now = ClockNow();
    return TwoDigits(now.month) + "-" + TwoDigits(now.day) + "-" + std::to_string(now.year);
}

std::string LogTimeNow() {
    const ClockTime now = ClockNow();
    return TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second);
}

// An event line has 12 leading blanks, so a ten-character date replaces the first ten and the text
// keeps its column. A separator or header has text in column 0 and stays as it is.
std::string DatedLogLine(const std::string& line, const std::string& date) {
    if (line.size() < date.size() || line.find_first_not_of(' ') < date.size()) return line;
    return date + line.substr(date.size());
}

FileResult AppendToLog(const std::vector<std::string>& lines) {
    // Read once, so the lines of one call share a date even if midnight passes meanwhile.
    const std::string date = LogDateNow();
    std::string bytes;
    // Joined first, so the lines go to the file in a single append.
    for (const std::string& line : lines) bytes += DatedLogLine(line, date) + "\r\n";
    return AppendToFile("NORVX.LOG", bytes);
}
