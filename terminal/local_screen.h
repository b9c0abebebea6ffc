// The sysop's 80 x 25 text page, held in memory like the PC's video page.
// Two ways in: direct cell access, and console output through the ANSI
// interpreter (the role the DOS console driver played). No I/O of its own:
// the renderer draws the page on the sysop's terminal.
#pragma once
#include <cstdint>
#include <string_view>

constexpr int ScreenRows = 25;
constexpr int ScreenCols = 80;

struct ScreenCell {
    uint8_t ch = ' ';
    uint8_t attr = 7;  // bits 0-3 foreground, 4-6 background, 7 blink
    bool operator==(const ScreenCell&) const = default;
};

struct ScreenPage {
    ScreenCell cells[ScreenRows][ScreenCols];
    int cursorRow = 1, cursorCol = 1;
    uint8_t attr = 7;
};

// Blank page in light grey on black, cursor home, window rows 1-25.
void ScreenReset();

// Direct cell access, 1-based; out-of-range places are ignored / read blank.
void ScreenPutCell(int row, int col, uint8_t ch, uint8_t attr);
ScreenCell ScreenGetCell(int row, int col);

// Whole-page save and restore (cells, cursor and colour).
void ScreenSave(ScreenPage& page);
void ScreenRestore(const ScreenPage& page);
const ScreenPage& ScreenCurrent();

// Cursor and current colour used by console output.
void ScreenSetCursor(int row, int col);
int ScreenCursorRow();
int ScreenCursorCol();
void ScreenSetAttr(uint8_t attr);
uint8_t ScreenAttr();

// Text window that console output scrolls inside (rows 1-23 while the
// status line is up, 1-25 otherwise).
void ScreenSetWindow(int topRow, int bottomRow);
int ScreenWindowTop();
int ScreenWindowBottom();

// Console output: bytes go through the ANSI interpreter onto the page.
// Understands ESC[r;cH / ESC[r;cf, SGR, ESC[2J, ESC[K / ESC[0K, CR, LF, BS,
// BEL, FF. Code page 437 bytes.
void ScreenConsoleWrite(std::string_view bytes);

// Ordinary clear of the window in the current colour, cursor to its top.
void ScreenClearWindow();

// Counts BEL characters seen by the console, so tests and the renderer
// can sound the sysop's bell.
int ScreenBellCount();
