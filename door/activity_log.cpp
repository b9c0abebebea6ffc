// The door's entries in NORVX.LOG. Labels come from LogTexts, the start-up
// language.
#include "door/norvx.h"
#include "dropfiles/session.h"
#include "framework/vestra.h"

namespace {

// The whole entry is one line stamped with the time alone; only LogSessionStart writes the date.
FileResult Event(const std::string& text) {
    return AppendToLog({LogEventLine(LogTimeNow(), text)});
}

// Both lines go to the log in one AppendToLog call, so the detail stays with the event it belongs
// to.
FileResult EventWithDetail(const std::string& text, const std::string& detail) {
    return AppendToLog({LogEventLine(LogTimeNow(), text), LogDetailLine(detail)});
}

}  // namespace

// The separator and the dated header go out in one call, ahead of the session's events, whose
// lines carry no date of their own.
FileResult LogSessionStart() {
    return AppendToLog({LogSeparatorLine(),
                           LogHeaderLine(LogDateNow(), LogTimeNow(),
                                         LogTexts[47] + " " + SessionInfo.FullName)});
}

FileResult LogInfoViewed() { return Event(LogTexts[49]); }

FileResult LogReminderAdded(const std::string& style, const std::string& day,
                            const std::string& month, const std::string& year,
                            const std::string& message) {
    // The detail's first sign tells the two reminder events apart: "+ " for one added, "- " for
    // one deleted.
    return EventWithDetail(LogTexts[52] + " " + DateLine(style, day, month, year), "+ " + message);
}

FileResult LogOwnReview() { return Event(LogTexts[53]); }
FileResult LogAllReview() { return Event(LogTexts[50]); }

FileResult LogReminderDeleted(const std::string& date, const std::string& message) {
    return EventWithDetail(LogTexts[51] + " " + date, "- " + message);
}

FileResult LogLanguageChange(const std::string& name) { return Event(LogTexts[54] + ": " + name); }

FileResult LogSessionEnd() { return Event(LogTexts[48] + " " + DoorState.BbsName); }

// The log functions only return their result; passing it through here turns a failed write into a
// raised file error, while a success does nothing.
void LogOrReport(const FileResult& written) {
    if (!written) RaiseFileErrorAbout(written, "writing NORVX.LOG");
}
