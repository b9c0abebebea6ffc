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

// False when the review is abandoned (a log line could not be written).
bool Walk(Review kind, const std::vector<ReminderRecord>& records, bool& found,
          std::vector<ReminderRecord>& deleted) {
    const bool logging = IsYes(ReminderSettings.LogActivity);
    for (const ReminderRecord& record : records) {
        if (kind == Review::Own && !AddressedTo(SessionInfo.FullName, record.Command)) continue;
        found = true;
        if (kind == Review::All) ShowAt(RecipientOf(record.Command), 11, 0, 0, 1, 1);
        if (!AskKeepOrDelete(record)) continue;
        deleted.push_back(record);
        if (kind == Review::Own && logging &&
            LogReminderDeleted(record.Date, record.Message) != 0)
            return false;
    }
    return true;
}

void RunReview(Review kind) {
    std::vector<ReminderRecord> records;
    int error = 0;
    if (ReadReminderFile(records, error) != ReminderFileStatus::Ok) return ShowNoReminders();
    bool found = false;
    std::vector<ReminderRecord> deleted;
    if (!Walk(kind, records, found, deleted) || !found) return ShowNoReminders();
    const ReminderFileStatus applied = DeleteReminders(deleted, error);
    if (applied == ReminderFileStatus::Failed)
        RaiseErrnoAbout(error, "rewriting REMIND.DAT through REMIND.TMP");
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
