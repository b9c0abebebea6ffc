// Main-menu choice 3 and the sysop choice: walk the reminders, ask keep or
// delete for each shown one, then take the deleted ones out of REMIND.DAT
// as it is by then. The file is not locked while the caller decides, so
// reminders saved meanwhile by other nodes survive.
#include "door/norvx.h"
#include "door/screen_text.h"
#include "platform/error_codes.h"

namespace {

enum class Review { Own, All };

void ShowNoReminders() {
    ClearScreen(Colour::Black);
    ShowAt(ScreenTexts[15], {Colour::Red, Colour::Black}, {11, 1}, {.centre = true});
    ContinuePrompt();
}

// The door goes on from an abandoned review; the session's end records why.
void Abandon(int16_t code) {
    NoteTrappedError(code, CurrentErrorLocation());
    ShowNoReminders();
}

int16_t CodeFor(const ReminderFileResult& result) {
    if (result.Status == ReminderFileStatus::Missing) return ErrorCode::FileNotFound;
    if (result.Status == ReminderFileStatus::CutShort) return ErrorCode::InputPastEnd;
    return ErrorCodeFromErrno(result.File.error);
}

// True when the caller deletes the record; Enter alone keeps it, and any
// other answer, a time-out too, asks again.
bool AskKeepOrDelete(const ReminderRecord& record) {
    ShowAt(record.Date + "  " + record.Message, {Colour::LightCyan, Colour::Black}, {SameRow, 1},
           {.newline = true});
    for (;;) {
        const FieldAnswer answer = Ask({.length = 1,
                                        .typed = {Colour::White, Colour::Blue},
                                        .at = {SameRow, SameColumn},
                                        .echo = false,
                                        .prompt = ScreenTexts[6],
                                        .promptColours = {Colour::LightCyan, Colour::Red}});
        if (answer.timedOut) continue;
        const double value = answer.text.empty() ? 2 : NumericValue(answer.text);
        if (value == 1) return true;
        if (value == 2) return false;
    }
}

// Failed when the review is abandoned: a log line could not be written, or
// the file could not be read to its end. One record is held at a time.
FileResult Walk(Review kind, ReminderSnapshot& snapshot, bool& found,
                std::vector<ReminderKey>& deleted) {
    const bool logging = ReminderSettings.LogActivity;
    ReminderRecord record;
    while (NextReminder(snapshot, record)) {
        if (kind == Review::Own && !AddressedTo(SessionInfo.FullName, record.Command)) continue;
        found = true;
        if (kind == Review::All)
            ShowAt(RecipientOf(record.Command), {Colour::LightCyan, Colour::Black}, {SameRow, 1},
                   {.newline = true});
        if (!AskKeepOrDelete(record)) continue;
        deleted.push_back(KeyOf(record));
        if (kind != Review::Own || !logging) continue;
        if (const FileResult logged = LogReminderDeleted(record.Date, record.Message); !logged)
            return logged;
    }
    return snapshot.Result;
}

void RunReview(Review kind) {
    std::vector<ReminderKey> deleted;
    bool found = false;
    {
        ReminderSnapshot snapshot;
        const ReminderFileResult read = OpenReminderSnapshot(snapshot);
        if (read.Status != ReminderFileStatus::Ok) return Abandon(CodeFor(read));
        if (const FileResult walked = Walk(kind, snapshot, found, deleted); !walked)
            return Abandon(ErrorCodeFromErrno(walked.error));
        if (!found) return ShowNoReminders();
    }
    const ReminderFileResult applied = DeleteReminders(deleted);
    if (applied.Status == ReminderFileStatus::Failed)
        RaiseFileErrorAbout(applied.File, "rewriting REMIND.DAT through REMIND.TMP");
    if (applied.Status == ReminderFileStatus::CutShort) return Abandon(ErrorCode::InputPastEnd);
    ContinuePrompt();
}

}  // namespace

void ReviewOwnReminders() {
    SetErrorLocation(0);
    if (ReminderSettings.LogActivity) LogOrReport(LogOwnReview());
    ClearScreen(Colour::Black);
    RunReview(Review::Own);
}

void ReviewAllReminders() {
    SetErrorLocation(0);
    ClearScreen(Colour::Black);
    if (ReminderSettings.LogActivity) {
        const FileResult logged = LogAllReview();
        if (!logged) return Abandon(ErrorCodeFromErrno(logged.error));
    }
    RunReview(Review::All);
}
