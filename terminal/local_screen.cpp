/*
 * Interprets console bytes as ANSI output and keeps the resulting cells, cursor and colour in one
 * static page. ScreenConsoleWrite tries a run of plain text first, then a whole sequence, then a
 * single byte, and Apply carries out each decoded action. Rows and columns are 1-based in the
 * interface but 0-based in the cell array. Parser state lives on between writes, so a sequence may
 * be split across calls. The window, bell count and saved cursor sit beside the page and are not
 * part of a saved page.
 */
#include "terminal/local_screen.h"

#include <algorithm>
#include <span>
#include <vector>

#include "terminal/ansi_parser.h"

namespace {

ScreenPage Page;
int WindowTop = 1, WindowBottom = ScreenRows;
int BellCount = 0;
bool Reversed = false;  // SGR 7 is in force (the fields are swapped)
int SavedRow = 1, SavedCol = 1;
AnsiParser Parser;

// ANSI colour numbers 0..7 to the PC's (and back: the table is its own inverse).
constexpr uint8_t AnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Both end columns are included and nothing is clamped here, so callers must pass places inside
// the page.
void FillRow(int row, int fromCol, int toCol, uint8_t attr) {
    for (int col = fromCol; col <= toCol; ++col)
        Page.cells[row - 1][col - 1] = ScreenCell{' ', attr};
}

void ScrollWindowUp() {
    // As row is 1-based, cells[row] is the line below and cells[row - 1] the line itself. With a
    // window of 1-23, rows 2-23 move up one and row 23 is blanked in the current colour.
    for (int row = WindowTop; row < WindowBottom; ++row)
        std::copy(Page.cells[row], Page.cells[row] + ScreenCols, Page.cells[row - 1]);
    FillRow(WindowBottom, 1, ScreenCols, Page.attr);
}

void LineFeed() {
    // Only the window's bottom row scrolls. A cursor below it, say on row 24 with a window of
    // 1-23, steps down to row 25 and then stays there.
    if (Page.cursorRow == WindowBottom)
        ScrollWindowUp();
    else if (Page.cursorRow < ScreenRows)
        ++Page.cursorRow;
}

void PrintByte(uint8_t ch) {
    Page.cells[Page.cursorRow - 1][Page.cursorCol - 1] = ScreenCell{ch, Page.attr};
    if (++Page.cursorCol > ScreenCols) {  // the PC wraps at once
        Page.cursorCol = 1;
        LineFeed();
    }
}

// What PrintByte does for each byte of a run of text; returns how many of
// the bytes it took (at least one), up to the row's end.
size_t PrintRun(std::string_view text) {
    // Room counts the cursor's own cell, so column 78 gives 3 and at most 2 cells are filled
    // below. The last column is left to PrintByte, which does the wrap.
    const size_t room = size_t(ScreenCols - Page.cursorCol + 1);
    if (room <= 1) {
        PrintByte(uint8_t(text[0]));
        return 1;
    }
    ScreenCell* cells = &Page.cells[Page.cursorRow - 1][Page.cursorCol - 1];
    const uint8_t attr = Page.attr;
    size_t n = 0;
    // The caller has already tested the first byte, so n ends at one or more. A zero would leave
    // the caller's loop on the same byte for ever.
    for (const size_t most = std::min(room - 1, text.size());
         n < most && AnsiPrintsAsIs(Parser, uint8_t(text[n])); ++n)
        cells[n] = ScreenCell{uint8_t(text[n]), attr};
    Page.cursorCol += int(n);
    return n;
}

void SwapFields() {
    uint8_t a = Page.attr;
    // Bits 0-2 and 4-6 trade places while bold (bit 3) and blink (bit 7) stay where they are: 0x1E
    // becomes 0x69.
    Page.attr = uint8_t((a & 0x88) | ((a & 0x07) << 4) | ((a >> 4) & 0x07));
}

void ApplySgr(std::span<const int> params) {
    for (int p : params) {
        if (p == 0) {
            Page.attr = 7;
            Reversed = false;
        } else if (p == 1) {
            Page.attr |= 0x08;
        } else if (p == 5) {
            Page.attr |= 0x80;
        } else if (p == 7 || p == 27) {
            // Fields are swapped only when the state changes, so a second 7 does not undo the
            // first and a 27 without a 7 does nothing.
            if (Reversed != (p == 7)) SwapFields();
            Reversed = p == 7;
        } else if (p == 22) {
            Page.attr &= ~0x08;
        } else if (p == 25) {
            Page.attr &= ~0x80;
        } else if (p >= 30 && p <= 37) {
            // SGR 34 looks up entry 4, which is 1, so 0x07 becomes 0x01 with the bold, background
            // and blink bits kept.
            Page.attr = uint8_t((Page.attr & ~0x07) | AnsiToPc[p - 30]);
        } else if (p >= 40 && p <= 47) {
            Page.attr = uint8_t((Page.attr & ~0x70) | (AnsiToPc[p - 40] << 4));
        } else if (p == 39) {
            Page.attr = uint8_t((Page.attr & ~0x07) | 7);
        } else if (p == 49) {
            Page.attr &= ~0x70;
        }
    }
}

// Mode 2 also moves the cursor to the window's top left, while modes 0 and 1 leave it in place and
// clear the other rows only as far as the window's edge.
void EraseDisplay(int mode) {
    if (mode == 2) {
        ScreenClearWindow();
        return;
    }
    int row = Page.cursorRow, col = Page.cursorCol;
    if (mode == 0) {
        FillRow(row, col, ScreenCols, Page.attr);
        for (int r = row + 1; r <= WindowBottom; ++r) FillRow(r, 1, ScreenCols, Page.attr);
    } else if (mode == 1) {
        for (int r = WindowTop; r < row; ++r) FillRow(r, 1, ScreenCols, Page.attr);
        FillRow(row, 1, col, Page.attr);
    }
}

void EraseLine(int mode) {
    int row = Page.cursorRow, col = Page.cursorCol;
    if (mode == 0) FillRow(row, col, ScreenCols, Page.attr);
    else if (mode == 1) FillRow(row, 1, col, Page.attr);
    else if (mode == 2) FillRow(row, 1, ScreenCols, Page.attr);
}

void Apply(const AnsiAction& a) {
    // An index past the end of the parameters reads as 1 instead of out of bounds.
    auto param = [&a](size_t i) { return i < a.params.size() ? a.params[i] : 1; };
    switch (a.kind) {
    case AnsiAction::Print: PrintByte(a.ch); break;
    case AnsiAction::CarriageReturn: Page.cursorCol = 1; break;
    case AnsiAction::LineFeed: LineFeed(); break;
    case AnsiAction::Backspace:
        if (Page.cursorCol > 1) --Page.cursorCol;
        break;
    case AnsiAction::Bell: ++BellCount; break;
    case AnsiAction::FormFeed: ScreenClearWindow(); break;
    case AnsiAction::Tab:
        // Writes blanks over the cells it crosses, at least one. From column 5 it stops at 9; from
        // column 75 it fills to 80, wraps and stops at column 1.
        do PrintByte(' ');
        while (Page.cursorCol != 1 && (Page.cursorCol - 1) % 8 != 0);
        break;
    case AnsiAction::CursorTo: ScreenSetCursor(param(0), param(1)); break;
    case AnsiAction::Sgr: ApplySgr(a.params); break;
    case AnsiAction::EraseDisplay: EraseDisplay(param(0)); break;
    case AnsiAction::EraseLine: EraseLine(param(0)); break;
    // Relative moves are clamped to the page, not to the window, and do not scroll.
    case AnsiAction::CursorUp: ScreenSetCursor(Page.cursorRow - param(0), Page.cursorCol); break;
    case AnsiAction::CursorDown: ScreenSetCursor(Page.cursorRow + param(0), Page.cursorCol); break;
    case AnsiAction::CursorRight: ScreenSetCursor(Page.cursorRow, Page.cursorCol + param(0)); break;
    case AnsiAction::CursorLeft: ScreenSetCursor(Page.cursorRow, Page.cursorCol - param(0)); break;
    case AnsiAction::SaveCursor:
        SavedRow = Page.cursorRow;
        SavedCol = Page.cursorCol;
        break;
    case AnsiAction::RestoreCursor: ScreenSetCursor(SavedRow, SavedCol); break;
    case AnsiAction::StatusQuery:
    case AnsiAction::Unknown: break;  // nothing on this page
    }
}

bool InPage(int row, int col) {
    return row >= 1 && row <= ScreenRows && col >= 1 && col <= ScreenCols;
}

}  // namespace

void ScreenReset() {
    Page = ScreenPage{};
    WindowTop = 1;
    WindowBottom = ScreenRows;
    BellCount = 0;
    Reversed = false;
    SavedRow = SavedCol = 1;
    // A fresh parser keeps a half-read sequence from swallowing the first bytes written after the
    // reset.
    Parser = AnsiParser{};
}

void ScreenPutCell(int row, int col, uint8_t ch, uint8_t attr) {
    if (InPage(row, col)) Page.cells[row - 1][col - 1] = ScreenCell{ch, attr};
}

ScreenCell ScreenGetCell(int row, int col) {
    return InPage(row, col) ? Page.cells[row - 1][col - 1] : ScreenCell{};
}

void ScreenSave(ScreenPage& page) { page = Page; }
void ScreenRestore(const ScreenPage& page) {
    Page = page;
    // The restored cursor goes through the clamp because PrintByte indexes the cells from it
    // without a check.
    ScreenSetCursor(Page.cursorRow, Page.cursorCol);
}
const ScreenPage& ScreenCurrent() { return Page; }

void ScreenSetCursor(int row, int col) {
    Page.cursorRow = std::clamp(row, 1, ScreenRows);
    Page.cursorCol = std::clamp(col, 1, ScreenCols);
}
int ScreenCursorRow() { return Page.cursorRow; }
int ScreenCursorCol() { return Page.cursorCol; }
void ScreenSetAttr(uint8_t attr) {
    Page.attr = attr;
    // The given colour counts as unswapped, so a later SGR 7 swaps it and a 27 leaves it alone.
    Reversed = false;
}
uint8_t ScreenAttr() { return Page.attr; }

void ScreenSetWindow(int topRow, int bottomRow) {
    topRow = std::clamp(topRow, 1, ScreenRows);
    bottomRow = std::clamp(bottomRow, 1, ScreenRows);
    // Rows 0 and 30 have become 1 and 25 by now, but a pair in the wrong order leaves the old
    // window in force.
    if (topRow > bottomRow) return;
    WindowTop = topRow;
    WindowBottom = bottomRow;
}
int ScreenWindowTop() { return WindowTop; }
int ScreenWindowBottom() { return WindowBottom; }

void ScreenConsoleWrite(std::string_view bytes) {
    static AnsiAction action;  // kept: its storage serves every write
    for (size_t at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (AnsiPrintsAsIs(Parser, uint8_t(c))) {
            // The loop's own ++at accounts for one of the bytes taken, hence the minus 1 here and
            // below.
            at += PrintRun(bytes.substr(at)) - 1;
            continue;
        }
        if (const size_t used = AnsiReadWhole(Parser, bytes.substr(at), action)) {
            Apply(action);
            at += used - 1;
            continue;
        }
        // Neither shortcut took this byte, so the parser gets it alone and tells when an action is
        // complete.
        if (AnsiFeed(Parser, uint8_t(c), action)) Apply(action);
    }
}

void ScreenClearWindow() {
    for (int row = WindowTop; row <= WindowBottom; ++row) FillRow(row, 1, ScreenCols, Page.attr);
    Page.cursorRow = WindowTop;
    Page.cursorCol = 1;
}

int ScreenBellCount() { return BellCount; }
