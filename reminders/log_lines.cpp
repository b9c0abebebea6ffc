// NORVX.LOG: opened, appended to and closed for every entry, so the file is
// whole after each one. Labels come from LogTexts, the start-up language.
#include <cerrno>
#include <cstdio>
#include "door/norvx.h"
#include "dropfiles/session.h"
#include "framework/vestra.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

constexpr size_t SeparatorWidth = 70;
const std::string EventIndent(12, ' ');
const std::string DetailIndent(20, ' ');

std::string TwoDigits(int value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

int Event(const std::string& text) { return AppendLogLines({LogEventLine(LogTimeNow(), text)}); }

int EventWithDetail(const std::string& text, const std::string& detail) {
    return AppendLogLines({LogEventLine(LogTimeNow(), text), LogDetailLine(detail)});
}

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

int AppendLogLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return AppendToFile("NORVX.LOG", bytes);
}

int LogSessionStart() {
    return AppendLogLines({LogSeparatorLine(),
                           LogHeaderLine(LogDateNow(), LogTimeNow(),
                                         LogTexts[47] + " " + SessionInfo.FullName)});
}

int LogInfoViewed() { return Event(LogTexts[49]); }

int LogReminderAdded(const std::string& style, const std::string& day,
                     const std::string& month, const std::string& year,
                     const std::string& message) {
    return EventWithDetail(LogTexts[52] + " " + DateLine(style, day, month, year), "+ " + message);
}

int LogOwnReview() { return Event(LogTexts[53]); }
int LogAllReview() { return Event(LogTexts[50]); }

int LogReminderDeleted(const std::string& date, const std::string& message) {
    return EventWithDetail(LogTexts[51] + " " + date, "- " + message);
}

int LogLanguageChange(const std::string& name) { return Event(LogTexts[54] + ": " + name); }

int LogSessionEnd() { return Event(LogTexts[48] + " " + DoorState.BbsName); }

void LogOrReport(int error) {
    if (error != 0) RaiseErrnoAbout(error, "writing NORVX.LOG");
}
