/*
 * Compares the current page with a copy of the one last drawn and writes the difference to the
 * sysop's terminal as escape sequences and UTF-8. RenderFlush picks the real or the blank page,
 * adds cursor and bell bytes, sends it all in one write and then records the page as shown.
 * Dropping that record makes the next flush start from a full clear.
 */
#include "terminal/renderer.h"

#include "platform/cp437.h"
#include "platform/sysop_console.h"

namespace {

// PC colour numbers 0..7 to ANSI's.
constexpr int PcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

ScreenPage Shown;          // what the sysop's terminal shows
bool ShownValid = false;
int BellsSounded = 0;
bool Blank = false;
bool CursorHidden = false;  // as last sent while blank

const std::string HideCursor = "\x1b[?25l", ShowCursor = "\x1b[?25h";

const ScreenPage& BlankPage() {
    static const ScreenPage blank{};
    return blank;
}

// Each sequence begins with a reset, so no earlier bold or blink lingers. Attribute 0x1E gives
// 0;93;44: foreground 14 is 90 + 3 and background 1 is 40 + 4.
std::string Sgr(uint8_t attr) {
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    std::string s = "\x1b[0;";
    s += std::to_string(fg < 8 ? 30 + PcToAnsi[fg] : 90 + PcToAnsi[fg - 8]);
    s += ';';
    s += std::to_string(40 + PcToAnsi[bg]);
    if (attr & 0x80) s += ";5";
    s += 'm';
    return s;
}

std::string MoveTo(int row, int col) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

// The page's current colour is left out, as it affects only later output and not what is visible.
bool SamePage(const ScreenPage& a, const ScreenPage& b) {
    if (a.cursorRow != b.cursorRow || a.cursorCol != b.cursorCol) return false;
    for (int r = 0; r < ScreenRows; ++r)
        for (int c = 0; c < ScreenCols; ++c)
            if (!(a.cells[r][c] == b.cells[r][c])) return false;
    return true;
}

}  // namespace

std::string RenderDiff(const ScreenPage* before, const ScreenPage& after) {
    std::string out;
    if (!before) out = "\x1b[0m\x1b[H\x1b[2J";
    int termRow = 0, termCol = 0;  // 0 = not known
    int termAttr = -1;
    for (int r = 0; r < ScreenRows; ++r) {
        for (int c = 0; c < ScreenCols; ++c) {
            const ScreenCell& cell = after.cells[r][c];
            if (before && before->cells[r][c] == cell) continue;
            if (termRow != r + 1 || termCol != c + 1) out += MoveTo(r + 1, c + 1);
            if (cell.attr != termAttr) out += Sgr(cell.attr);
            out += Cp437ToUtf8(cell.ch);
            termRow = r + 1;
            // This is the 1-based column after the cell, so a neighbour needs no move. After
            // column 80 it is 81, which matches no cell, and the next row gets its own position.
            termCol = c + 2;
            termAttr = cell.attr;
        }
    }
    bool drew = termRow != 0 || !before;
    bool moved = !before || before->cursorRow != after.cursorRow ||
                 before->cursorCol != after.cursorCol;
    if (!drew && !moved) return out;
    if (drew) out = "\x1b[?25l" + out;  // no cursor flicker while drawing
    out += MoveTo(after.cursorRow, after.cursorCol);
    if (drew) out += "\x1b[?25h";
    return out;
}

namespace {

// The blank page's cells, with the cursor hidden once and never shown.
std::string BlankDiff() {
    std::string out = CursorHidden ? "" : HideCursor;
    CursorHidden = true;
    if (ShownValid && SamePage(Shown, BlankPage())) return out;
    std::string cells = RenderDiff(ShownValid ? &Shown : nullptr, BlankPage());
    // A diff that drew cells ends by showing the cursor, which is cut off here. One that only
    // moves the cursor has no such ending, hence the test.
    if (cells.size() >= ShowCursor.size() &&
        cells.compare(cells.size() - ShowCursor.size(), ShowCursor.size(), ShowCursor) == 0)
        cells.resize(cells.size() - ShowCursor.size());
    return out + cells;
}

}  // namespace

void RenderFlush() {
    // Done before anything else because it clears both ShownValid and CursorHidden, which decide
    // what is sent below.
    if (ConsoleTakeShownUnknown()) RenderInvalidate();
    if (!ConsolePresent()) return;
    const ScreenPage& page = Blank ? BlankPage() : ScreenCurrent();
    std::string out;
    if (Blank) {
        out = BlankDiff();
    } else {
        if (CursorHidden) out = ShowCursor;
        CursorHidden = false;
        if (!ShownValid || !SamePage(Shown, page))
            out += RenderDiff(ShownValid ? &Shown : nullptr, page);
    }
    int bells = ScreenBellCount();
    // Several bells since the last flush sound once. ScreenReset can take the count back to 0, so
    // the mark follows it even when it falls.
    if (bells > BellsSounded) out += '\a';
    BellsSounded = bells;
    if (out.empty()) return;
    ConsoleWrite(out);
    Shown = page;
    ShownValid = true;
}

void RenderInvalidate() {
    ShownValid = false;
    // A terminal that is still blanked is then sent the hide sequence again.
    CursorHidden = false;
}

void RenderSetBlank(bool blank) { Blank = blank; }
