// Main-menu choice 2: the recipient, the due date and the message, then
// save, re-enter or cancel.
#include "door/norvx.h"
#include "door/screen_text.h"

namespace {

enum class Field { Answered, Empty };

struct Entry {
    std::string recipient, month, day, year, message;
};

// The recipient, or "" when the entry is left.
std::string AskRecipient() {
    ClearScreen(0);
    DrawPanel(6, 14);
    DrawBox(5, 20, 12, 52, 1, 14, 2, 2, 2, 32, 7, "", 0, 2);
    ShowAt("Enter a reminder for:", 15, 2, 6, 22, 0, 0, 1);
    ShowAt("}1)} " + ScreenTexts[16], 0, 2, 8, 22, 0, 0, 1);
    ShowAt("}2)} " + ScreenTexts[17], 0, 2, 9, 22, 0, 0, 1);
    ShowAt("}3)} " + ScreenTexts[18], 0, 2, 10, 22, 0, 0, 1);
    Ask(1, FieldTimeout, 15, 1, "", 15, 1, 3, 65, 0);
    if (KeyBuffer == "1") return SessionInfo.FullName;
    if (KeyBuffer == "2") return "ALL";
    if (KeyBuffer == "3")
        DrawBox(10, 25, 13, 65, 1, 14, 1, 1, 1, 32, 7, "Enter A Name", 11, 1);
    Ask(0, FieldTimeout, 15, 1, "> ", 15, 1, 12, 27, 1);
    // A time-out would otherwise become a reminder for a user named -1.
    if (KeyBuffer == TimedOut) ExitDoor();
    if (!RecipientNameAllowed(KeyBuffer)) return "";
    return UpperCase(KeyBuffer);
}

void DrawEntryScreen() {
    ClearScreen(0);
    DrawPanel(2, 12);
    DrawBox(1, 6, 3, 36, 1, 15, 1, 1, 1, 32, 7, "", 1, 1);
    ShowAt(ScreenTexts[35], 15, 1, 2, 8);
    DrawBox(1, 43, 6, 70, 1, 15, 1, 1, 1, 32, 7, ScreenTexts[7], 15, 1);
    ShowAt(ScreenTexts[8] + ":", 14, 1, 3, 45);
    ShowAt(ScreenTexts[9] + ":", 14, 1, 4, 45);
    ShowAt(ScreenTexts[10] + ":", 14, 1, 5, 45);
    DrawBox(9, 7, 12, 71, 1, 15, 1, 1, 1, 32, 7, ScreenTexts[11], 15, 1);
}

void BlankFields() {
    for (int16_t row = 15; row <= 20; ++row) ShowAt(std::string(22, ' '), 14, 0, row, 32);
    // Three at the month: a month of 99 was shown as "ALL".
    ShowAt("   ", 14, 1, 3, 65);
    ShowAt("  ", 14, 1, 4, 65);
    ShowAt("    ", 14, 1, 5, 65);
    ShowAt(std::string(61, ' '), 14, 1, 11, 9);
}

// One entry field with its placeholder. A time-out ends the session; a
// date part that would not read back as itself from REMIND.DAT is asked
// for again.
Field AskField(int16_t length, int16_t row, int16_t col, bool datePart, std::string& value) {
    for (;;) {
        ShowAt(std::string(length, '-'), 14, 1, row, col);
        Ask(length, FieldTimeout, 15, 1, "", 15, 1, row, col, 1);
        if (KeyBuffer == TimedOut) ExitDoor();
        if (KeyBuffer.empty()) return Field::Empty;
        if (!datePart || DatePartStorable(KeyBuffer)) break;
    }
    value = KeyBuffer;
    return Field::Answered;
}

// Shows a rewritten part over what was typed.
void ShowRewritten(const std::string& typed, const std::string& stored, int16_t row) {
    if (stored != typed) ShowAt(stored, 15, 1, row, 65);
}

bool AskDateAndMessage(Entry& entry) {
    BlankFields();
    std::string typed;
    if (AskField(2, 3, 65, true, typed) == Field::Empty) return false;
    entry.month = MonthPart(typed);
    ShowRewritten(typed, entry.month, 3);
    if (AskField(2, 4, 65, true, typed) == Field::Empty) return false;
    entry.day = DayPart(typed);
    ShowRewritten(typed, entry.day, 4);
    if (AskField(4, 5, 65, true, entry.year) == Field::Empty) return false;
    return AskField(61, 11, 9, false, entry.message) == Field::Answered;
}

// 1 save, 2 re-enter, 3 cancel.
int AskConfirmation() {
    DrawBox(15, 32, 19, 51, 1, 15, 1, 1, 1, 32, 7, "", 15, 1);
    ShowAt("}1)} " + ScreenTexts[12], 14, 1, 16, 34, 0, 0, 1);
    ShowAt("}2)} " + ScreenTexts[13], 14, 1, 17, 34, 0, 0, 1);
    ShowAt("}3)} " + ScreenTexts[14], 14, 1, 18, 34, 0, 0, 1);
    for (;;) {
        Ask(1, FieldTimeout, 15, 1, "", 15, 1, 16, 50, 0);
        if (KeyBuffer == TimedOut) ExitDoor();
        const double value = NumericValue(KeyBuffer);
        if (value >= 1 && value <= 3) return static_cast<int>(value);
    }
}

void SaveEntry(const Entry& entry) {
    const ReminderSettingsRecord& s = ReminderSettings;
    if (IsYes(s.LogActivity))
        LogOrReport(LogReminderAdded(s.DateStyle, entry.day, entry.month, entry.year, entry.message));
    const ReminderRecord record{DateLine(s.DateStyle, entry.day, entry.month, entry.year),
                                s.LanguageName, PostingCommand(s.MessageBase, entry.recipient),
                                entry.message};
    if (const int error = AppendReminder(record)) RaiseErrnoAbout(error, "saving to REMIND.DAT");
}

}  // namespace

void EnterReminder() {
    SetErrorLocation(0);
    Entry entry;
    entry.recipient = AskRecipient();
    if (entry.recipient.empty()) return;
    if (const int error = CreateReminderFile()) RaiseErrnoAbout(error, "creating REMIND.DAT");
    DrawEntryScreen();
    for (;;) {
        if (!AskDateAndMessage(entry)) return;
        const int choice = AskConfirmation();
        if (choice == 3) return;
        if (choice == 1) break;
    }
    SaveEntry(entry);
}
