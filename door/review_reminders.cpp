// Main-menu choice 3 and the sysop choice: walk the reminders, ask keep or
// delete for each shown one, then take the deleted ones out of REMIND.DAT
// as it is by then. The file is not locked while the caller decides, so
// reminders saved meanwhile by other nodes survive.
#include "door/norvx.h"
#include "door/screen_text.h"

namespace {

enum class Review { Own, All };

void ShowNoReminders() {
    ClearScreen(0);
    ShowAt(ScreenTexts[15], 4, 0, 11, 1, 0, 1);
    ContinuePrompt();
}

// True when the caller deletes the record; Enter alone keeps it, and any
// other answer, a time-out too, asks again.
bool AskKeepOrDelete(const ReminderRecord& record) {
    ShowAt(record.Date + "  " + record.Message, 11, 0, 0, 1, 1);
    for (;;) {
        Ask(1, FieldTimeout, 15, 1, ScreenTexts[6], 11, 4, 0, 0, 0);
        const double value = KeyBuffer.empty() ? 2 : NumericValue(KeyBuffer);
        if (value == 1) return true;
        if (value == 2) return false;
    }
}

// False when the review is abandoned (a log line could not be written, or
// the file could not be read to its end). One record is held at a time.
bool Walk(Review kind, ReminderSnapshot& snapshot, bool& found,
          std::vector<ReminderKey>& deleted) {
    const bool logging = IsYes(ReminderSettings.LogActivity);
    ReminderRecord record;
    int error = 0;
    while (NextReminder(snapshot, record, error)) {
        if (kind == Review::Own && !AddressedTo(SessionInfo.FullName, record.Command)) continue;
        found = true;
        if (kind == Review::All) ShowAt(RecipientOf(record.Command), 11, 0, 0, 1, 1);
        if (!AskKeepOrDelete(record)) continue;
        deleted.push_back(KeyOf(record));
        if (kind == Review::Own && logging &&
            LogReminderDeleted(record.Date, record.Message) != 0)
            return false;
    }
    return error == 0;
}

void RunReview(Review kind) {
    std::vector<ReminderKey> deleted;
    bool found = false;
    int error = 0;
    {
        ReminderSnapshot snapshot;
        if (OpenReminderSnapshot(snapshot, error) != ReminderFileStatus::Ok) return ShowNoReminders();
        if (!Walk(kind, snapshot, found, deleted) || !found) return ShowNoReminders();
    }
    const ReminderFileStatus applied = DeleteReminders(deleted, error);
    if (applied == ReminderFileStatus::Failed) RaiseErrno(error);
    if (applied == ReminderFileStatus::CutShort) return ShowNoReminders();
    ContinuePrompt();
}

}  // namespace

void ReviewOwnReminders() {
    SetErrorLocation(0);
    if (IsYes(ReminderSettings.LogActivity)) LogOrReport(LogOwnReview());
    ClearScreen(0);
    RunReview(Review::Own);
}

void ReviewAllReminders() {
    SetErrorLocation(0);
    ClearScreen(0);
    if (IsYes(ReminderSettings.LogActivity) && LogAllReview() != 0) return ShowNoReminders();
    RunReview(Review::All);
}
