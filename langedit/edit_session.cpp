#include "langedit/edit_session.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "langedit/closing_step.h"
#include "langedit/colours.h"
#include "langedit/edit_line.h"
#include "langedit/edit_page.h"
#include "langedit/file_halt.h"
#include "langedit/help_screen.h"
#include "langedit/screen_io.h"
#include "langedit/warning_box.h"
#include "langedit/work_file.h"
#include "terminal/key_decoder.h"
#include "terminal/local_screen.h"

namespace {

constexpr int FirstPageRow = 6, FirstTextCol = 7, LastCol = ScreenCols;
constexpr int RulerTensRow = 21, RulerUnitsRow = 22, LineCopyRow = 23, StatusRow = 24;
constexpr int RulerCol = 6;      // its "0" under column 6 makes column 7 position 1
constexpr int InsertCol = 1, ModifiedCol = 14, TrailingCol = 41, TrailingWidth = 4;
constexpr int LetterCol = 1, NumberCol = 2;
constexpr int NumberWidth = FirstTextCol - NumberCol;

constexpr uint8_t RulerAttr = Attr(Colour::Yellow, Colour::Black);
constexpr uint8_t LineCopyAttr = Attr(Colour::White, Colour::Red);
constexpr uint8_t StatusAttr = Attr(Colour::White, Colour::Blue);
constexpr uint8_t LetterAttr = Attr(Colour::LightBlue, Colour::Black);
constexpr uint8_t NumberAttr = Attr(Colour::White, Colour::Black);
constexpr uint8_t PageTextAttr = Attr(Colour::LightGreen, Colour::LightGrey);
constexpr uint8_t CurrentBandAttr = Attr(Colour::White, Colour::Cyan);
constexpr uint8_t CurrentTextAttr = Attr(Colour::White, Colour::Green);

constexpr char RulerTens[] =
    "          1         2         3         4         5         6         7";
constexpr char RulerUnits[] =
    "0....5....0....5....0....5....0....5....0....5....0....5....0....5....0";
constexpr char StatusText[] =
    "Insert: Off  Modified: False  Trailing:           <ESC>: end  <F1>: Help Screen ";

// The session's state.
int Entries = 0;
int PageFirst = 0;                 // the page's first entry, from 0
std::vector<EntryRecord> Page;     // texts padded to their maximum length
int Line = 0;                      // the current line in the page, from 0
EditLine Buffer;
bool InsertMode = false;
bool Modified = false;             // a changed line was confirmed

int Row(int line) { return FirstPageRow + line; }
EntryRecord& Current() { return Page[size_t(Line)]; }
bool HaveLine() { return !Page.empty(); }

void ReadPage(int first) {
    PageFirst = first;
    if (const FileResult read = ReadWorkRecords(first, EditPageSize(Entries), Page); !read)
        HaltOnFileError("read", WorkFileName, read);
    for (EntryRecord& entry : Page)
        SetEntryText(entry, PaddedText(EntryText(entry), entry.MaxLength));
}

void WritePageBack() {
    if (const FileResult written = WriteWorkRecords(PageFirst, Page); !written)
        HaltOnFileError("write", WorkFileName, written);
}

// "L" and the entry's number in columns 1 to 6. A number with no room after
// the letter takes the letter's column, and a longer one the first text
// columns: it is always shown whole.
void DrawEntryNumber(int line) {
    const std::string number = std::to_string(PageFirst + line + 1);
    const bool letter = int(number.size()) <= NumberWidth;
    EditorFill({Row(line), LetterCol}, FirstTextCol - 1, NumberAttr);
    if (letter) EditorPut({Row(line), LetterCol}, "L", LetterAttr);
    EditorPut({Row(line), letter ? NumberCol : LetterCol}, number, NumberAttr);
}

void DrawPageRow(int line) {
    const EntryRecord& entry = Page[size_t(line)];
    EditorFill({Row(line), FirstTextCol}, LastCol, PageTextAttr);
    EditorPut({Row(line), FirstTextCol}, EntryText(entry).substr(0, TextAreaWidth), PageTextAttr);
    DrawEntryNumber(line);
}

void DrawPage() {
    EditorClearRows(FirstPageRow, FirstPageRow + LinesPerPage - 1, NormalAttr);
    for (int line = 0; line < int(Page.size()); ++line) DrawPageRow(line);
}

void ShowInsertMode() {
    EditorPut({StatusRow, InsertCol}, InsertMode ? "Insert: On " : "Insert: Off", StatusAttr);
}

void ShowModified() {
    EditorPut({StatusRow, ModifiedCol},
              Modified || Buffer.modified ? "Modified: True " : "Modified: False", StatusAttr);
}

void ShowTrailing() {
    EditorFill({StatusRow, TrailingCol}, TrailingCol + TrailingWidth - 1, StatusAttr);
    if (HaveLine())
        EditorPut({StatusRow, TrailingCol}, std::to_string(Current().TrailingSpaces), StatusAttr);
}

// On the buffer's cursor in the current line's field.
void PlaceCursor() {
    if (HaveLine()) EditorCursor({Row(Line), FirstTextCol + Buffer.cursor - Buffer.viewFirst});
    else EditorCursor({FirstPageRow, FirstTextCol});
}

// The current line as the band, its copy on row 23 and the cursor.
void DrawCurrentLine() {
    EditorFill({Row(Line), FirstTextCol}, LastCol, CurrentBandAttr);
    const int shown = std::max(Buffer.viewLast - Buffer.viewFirst + 1, 0);
    const std::string visible = Buffer.text.substr(size_t(Buffer.viewFirst - 1), size_t(shown));
    EditorPut({Row(Line), FirstTextCol}, visible, CurrentTextAttr);
    EditorClearRows(LineCopyRow, LineCopyRow, NormalAttr);
    EditorPut({LineCopyRow, FirstTextCol}, Buffer.text.substr(0, TextAreaWidth), LineCopyAttr);
    DrawEntryNumber(Line);
    PlaceCursor();
}

void SelectLine(int line) {
    if (!HaveLine()) return;
    Line = line;
    Buffer = StartEditLine(EntryText(Current()));
    ShowModified();
    ShowTrailing();
    DrawCurrentLine();
}

// Leaves the line without keeping its buffer and shows another page.
void ShowPageAt(int first, bool lastLine) {
    WritePageBack();
    ReadPage(first);
    DrawPage();
    SelectLine(lastLine ? int(Page.size()) - 1 : 0);
}

void Move(PageMove move) {
    if (!HaveLine()) return;
    const std::optional<int> first = PageAfter(move, PageFirst, Entries);
    if (!first) return;
    const bool lastLine = move == PageMove::ScrollDown || move == PageMove::LastPage;
    ShowPageAt(*first, lastLine);
}

void CursorDown() {
    if (!HaveLine()) return;
    if (Line + 1 < int(Page.size())) {
        DrawPageRow(Line);
        SelectLine(Line + 1);
    } else {
        Move(PageMove::ScrollDown);
    }
}

void CursorUp() {
    if (!HaveLine()) return;
    if (Line > 0) {
        DrawPageRow(Line);
        SelectLine(Line - 1);
    } else {
        Move(PageMove::ScrollUp);
    }
}

void Confirm() {
    if (!HaveLine()) return;
    if (!KeepsTrailingSpaces(Buffer.text, Current().TrailingSpaces)) {
        ShowTrailingSpacesWarning();
        return;
    }
    if (!TextCanBeWritten(Buffer.text)) {
        ShowClosingPairWarning();
        return;
    }
    SetEntryText(Current(), Buffer.text);
    if (Buffer.modified) Modified = true;
    CursorDown();
}

void Edit(EditKey key) {
    if (!HaveLine()) return;
    ApplyEditKey(Buffer, key);
    ShowModified();
    DrawCurrentLine();
}

void Type(char ch) {
    TypeCharacter(Buffer, ch, InsertMode);
    ShowModified();
    DrawCurrentLine();
}

void StartScreen() {
    InsertMode = Modified = false;
    Buffer = EditLine{};
    Entries = std::max(CountWorkRecords(), 0);
    EditorClearRows(RulerTensRow, LineCopyRow, NormalAttr);
    EditorPut({RulerTensRow, RulerCol}, RulerTens, RulerAttr);
    EditorPut({RulerUnitsRow, RulerCol}, RulerUnits, RulerAttr);
    EditorPut({StatusRow, 1}, StatusText, StatusAttr);
    ReadPage(0);
    DrawPage();
    SelectLine(0);
    PlaceCursor();
}

void ExtendedKey(int scan) {
    switch (scan) {
    case Scan::Left: Edit(EditKey::Left); break;
    case Scan::Right: Edit(EditKey::Right); break;
    case Scan::Home: Edit(EditKey::Home); break;
    case Scan::End: Edit(EditKey::End); break;
    case Scan::CtrlLeft: Edit(EditKey::WordLeft); break;
    case Scan::CtrlRight: Edit(EditKey::WordRight); break;
    case Scan::Del: Edit(EditKey::Delete); break;
    case Scan::Ins:
        InsertMode = !InsertMode;
        ShowInsertMode();
        PlaceCursor();
        break;
    case Scan::Down: CursorDown(); break;
    case Scan::Up: CursorUp(); break;
    case Scan::PgDn: Move(PageMove::PageDown); break;
    case Scan::PgUp: Move(PageMove::PageUp); break;
    case Scan::CtrlHome: Move(PageMove::FirstPage); break;
    case Scan::CtrlEnd: Move(PageMove::LastPage); break;
    case Scan::F1: ShowParlexHelp(); break;
    default: break;
    }
}

}  // namespace

void EditSession(const std::string& sourceName) {
    StartScreen();
    for (;;) {
        const std::string key = EditorReadKey();
        const int scan = EditorKeyScan(key);
        const uint8_t ch = uint8_t(key[0]);
        if (scan >= 0) ExtendedKey(scan);
        else if (ch == KeyEsc) break;
        else if (ch == KeyEnter) Confirm();
        else if (ch == KeyBackspace) Edit(EditKey::Backspace);
        else if (ch >= 32 && HaveLine()) Type(char(ch));
    }
    // Only confirmed lines are kept: the current line's unconfirmed changes
    // go, as they do on every other way off the line.
    WritePageBack();
    EditorClear(NormalAttr);
    SaveAndCompile(sourceName, Modified);
}
