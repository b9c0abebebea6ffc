// The door's entries in NORVX.LOG. Labels come from LogTexts, the start-up
// language.
#include "door/norvx.h"
#include "dropfiles/session.h"
#include "framework/vestra.h"

namespace {

int Event(const std::string& text) { return AppendLogLines({LogEventLine(LogTimeNow(), text)}); }

int EventWithDetail(const std::string& text, const std::string& detail) {
    return AppendLogLines({LogEventLine(LogTimeNow(), text), LogDetailLine(detail)});
}

}  // namespace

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
