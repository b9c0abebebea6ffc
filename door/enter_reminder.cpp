// Main-menu choice 2: the recipient, the due date and the message, then
// save, re-enter or cancel.
#include "door/norvx.h"
#include "door/screen_text.h"

namespace {

// Takes a reminder from the caller and saves it to REMIND.DAT. EnterReminder settles the recipient
// first, makes sure the file exists, draws the form once, then loops over the fields and the
// confirmation until the caller saves or leaves. An Entry carries the answers along, and SaveEntry
// turns it into the four-part record. An empty field is how the caller backs out: it travels up as
// false and nothing is saved. A time-out in a form field goes to ExitDoor, which does not return.
enum class Field { Answered, Empty };

// Month and day hold the parts as rewritten by MonthPart and DayPart, year and message the text as
// typed. The recipient is set once and survives a re-entry.
struct Entry {
    std::string recipient, month, day, year, message;
};

// The recipient, or "" when the entry is left.
std::string AskRecipient() {
    ClearScreen(Colour::Black);
    DrawPanel(6, 14);
    DrawFrame({.topLeft = {5, 20},
               .bottomRight = {12, 52},
               .frame = {Colour::Yellow, Colour::Green},
               .fill = {Colour::Green, Colour::Green}});
    ShowAt("Enter a reminder for:", {Colour::White, Colour::Green}, {6, 22}, {.markup = true});
    ShowAt("}1)} " + ScreenTexts[16], {Colour::Black, Colour::Green}, {8, 22}, {.markup = true});
    ShowAt("}2)} " + ScreenTexts[17], {Colour::Black, Colour::Green}, {9, 22}, {.markup = true});
    ShowAt("}3)} " + ScreenTexts[18], {Colour::Black, Colour::Green}, {10, 22}, {.markup = true});
    const FieldAnswer choice = Ask({.length = 1,
                                    .typed = {Colour::White, Colour::Blue},
                                    .at = {3, 65},
                                    .echo = false,
                                    .promptColours = {Colour::White, Colour::Blue}});
    if (choice.text == "1") return SessionInfo.FullName;
    if (choice.text == "2") return "ALL";
    if (choice.text == "3")
        DrawFrame({.topLeft = {10, 25},
                   .bottomRight = {13, 65},
                   .frame = {Colour::Yellow, Colour::Blue},
                   .fill = {Colour::Blue, Colour::Blue},
                   .title = "Enter A Name",
                   .titleColours = {Colour::LightCyan, Colour::Blue}});
    const FieldAnswer name = Ask({.length = 0,
                                  .typed = {Colour::White, Colour::Blue},
                                  .at = {12, 27},
                                  .prompt = "> ",
                                  .promptColours = {Colour::White, Colour::Blue}});
    // A caller silent for the whole field is gone, as at the other fields.
    if (name.timedOut) ExitDoor();
    // A refused name gives the same "" as leaving, so EnterReminder goes back to the menu without
    // a message.
    if (!RecipientNameAllowed(name.text)) return "";
    return UpperCase(name.text);
}

// Holds only what stays put while the caller re-enters; BlankFields resets the rest. Answers start
// at column 65 in a box that ends at 70, so the four-character year fills 65 to 68.
void DrawEntryScreen() {
    ClearScreen(Colour::Black);
    DrawPanel(2, 12);
    DrawFrame({.topLeft = {1, 6},
               .bottomRight = {3, 36},
               .frame = {Colour::White, Colour::Blue},
               .fill = {Colour::Blue, Colour::Blue}});
    ShowAt(ScreenTexts[35], {Colour::White, Colour::Blue}, {2, 8});
    DrawFrame({.topLeft = {1, 43},
               .bottomRight = {6, 70},
               .frame = {Colour::White, Colour::Blue},
               .fill = {Colour::Blue, Colour::Blue},
               .title = ScreenTexts[7],
               .titleColours = {Colour::White, Colour::Blue}});
    ShowAt(ScreenTexts[8] + ":", {Colour::Yellow, Colour::Blue}, {3, 45});
    ShowAt(ScreenTexts[9] + ":", {Colour::Yellow, Colour::Blue}, {4, 45});
    ShowAt(ScreenTexts[10] + ":", {Colour::Yellow, Colour::Blue}, {5, 45});
    DrawFrame({.topLeft = {9, 7},
               .bottomRight = {12, 71},
               .frame = {Colour::White, Colour::Blue},
               .fill = {Colour::Blue, Colour::Blue},
               .title = ScreenTexts[11],
               .titleColours = {Colour::White, Colour::Blue}});
}

// Runs before every pass, since choice 2 comes back with the old answers and the confirmation box
// still on the screen.
void BlankFields() {
    // The box covers rows 15 to 19 and columns 32 to 51; 22 blanks on six rows reach column 53 and
    // row 20, a little past it.
    for (int16_t row = 15; row <= 20; ++row)
        ShowAt(std::string(22, ' '), {Colour::Yellow, Colour::Black}, {row, 32});
    // Three at the month: a month of 99 was shown as "ALL".
    ShowAt("   ", {Colour::Yellow, Colour::Blue}, {3, 65});
    ShowAt("  ", {Colour::Yellow, Colour::Blue}, {4, 65});
    ShowAt("    ", {Colour::Yellow, Colour::Blue}, {5, 65});
    // As wide as the message field: 61 characters from column 9 end at 69, inside the frame at 71.
    ShowAt(std::string(61, ' '), {Colour::Yellow, Colour::Blue}, {11, 9});
}

// One entry field with its placeholder. A time-out ends the session; a
// date part that would not read back as itself from REMIND.DAT is asked
// for again.
Field AskField(int16_t length, int16_t row, int16_t col, bool datePart, std::string& value) {
    for (;;) {
        // Drawn again on each pass, so a refused date part disappears under fresh dashes before
        // the caller types anew.
        ShowAt(std::string(length, '-'), {Colour::Yellow, Colour::Blue}, {row, col});
        const FieldAnswer answer = Ask({.length = length,
                                        .typed = {Colour::White, Colour::Blue},
                                        .at = {row, col},
                                        .promptColours = {Colour::White, Colour::Blue}});
        if (answer.timedOut) ExitDoor();
        if (answer.text.empty()) return Field::Empty;
        // The message takes any non-empty text; only date parts are tested. `value` changes on an
        // accepted answer alone.
        if (!datePart || DatePartStorable(answer.text)) {
            value = answer.text;
            return Field::Answered;
        }
    }
}

// Shows a rewritten part over what was typed.
void ShowRewritten(const std::string& typed, const std::string& stored, int16_t row) {
    // Month and day share column 65. A typed month of 99 comes back from MonthPart as "ALL" and is
    // drawn over the two digits, so the caller sees what will be saved.
    if (stored != typed) ShowAt(stored, {Colour::White, Colour::Blue}, {row, 65});
}

// False as soon as one field is left empty, even if earlier parts are already in the entry; the
// caller of this method then drops the whole entry.
bool AskDateAndMessage(Entry& entry) {
    BlankFields();
    std::string typed;
    if (AskField(2, 3, 65, true, typed) == Field::Empty) return false;
    entry.month = MonthPart(typed);
    ShowRewritten(typed, entry.month, 3);
    if (AskField(2, 4, 65, true, typed) == Field::Empty) return false;
    entry.day = DayPart(typed);
    ShowRewritten(typed, entry.day, 4);
    // The year goes straight into the entry, with no rewriting and so nothing to redraw.
    if (AskField(4, 5, 65, true, entry.year) == Field::Empty) return false;
    return AskField(61, 11, 9, false, entry.message) == Field::Answered;
}

// 1 save, 2 re-enter, 3 cancel.
int AskConfirmation() {
    DrawFrame({.topLeft = {15, 32},
               .bottomRight = {19, 51},
               .frame = {Colour::White, Colour::Blue},
               .fill = {Colour::Blue, Colour::Blue}});
    ShowAt("}1)} " + ScreenTexts[12], {Colour::Yellow, Colour::Blue}, {16, 34}, {.markup = true});
    ShowAt("}2)} " + ScreenTexts[13], {Colour::Yellow, Colour::Blue}, {17, 34}, {.markup = true});
    ShowAt("}3)} " + ScreenTexts[14], {Colour::Yellow, Colour::Blue}, {18, 34}, {.markup = true});
    for (;;) {
        const FieldAnswer answer = Ask({.length = 1,
                                        .typed = {Colour::White, Colour::Blue},
                                        .at = {16, 50},
                                        .echo = false,
                                        .promptColours = {Colour::White, Colour::Blue}});
        if (answer.timedOut) ExitDoor();
        const double value = NumericValue(answer.text);
        // Any other answer asks again in silence, so the result is 1, 2 or 3 and EnterReminder
        // needs no further check.
        if (value >= 1 && value <= 3) return static_cast<int>(value);
    }
}

void SaveEntry(const Entry& entry) {
    const ReminderSettingsRecord& s = ReminderSettings;
    if (s.LogActivity)
        LogOrReport(LogReminderAdded(s.DateStyle, entry.day, entry.month, entry.year, entry.message));
    // The order is that of the four lines in the file: date, language, command, message. The
    // recipient lives on only inside the command, and the language is the one in use now, which
    // the log-on notice later picks up as the caller's own.
    const ReminderRecord record{DateLine(s.DateStyle, entry.day, entry.month, entry.year),
                                s.LanguageName, PostingCommand(s.MessageBase, entry.recipient),
                                entry.message};
    if (const FileResult saved = SaveReminder(record); !saved)
        RaiseFileErrorAbout(saved, "saving to REMIND.DAT");
}

}  // namespace

void EnterReminder() {
    SetErrorLocation(0);
    Entry entry;
    entry.recipient = AskRecipient();
    if (entry.recipient.empty()) return;
    // Comes after the recipient, so leaving there creates no file, and before the form, so a file
    // that cannot be created is reported before the caller has typed a message.
    if (const FileResult made = EnsureReminderFile(); !made)
        RaiseFileErrorAbout(made, "creating REMIND.DAT");
    DrawEntryScreen();
    // Choice 2 matches neither test below and goes round again with the same recipient.
    for (;;) {
        if (!AskDateAndMessage(entry)) return;
        const int choice = AskConfirmation();
        if (choice == 3) return;
        if (choice == 1) break;
    }
    SaveEntry(entry);
}
