// The editor's screen and keyboard: the platform's 80 x 25 page, drawn on
// the program's own terminal, and single PC keys read from it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Opens the sysop's terminal (raw, restored on every way out). False when
// standard input and output are not a terminal.
bool EditorOpen();
// Brings the terminal up to date, gives it back and ends the program.
[[noreturn]] void EndParlex(int code);

// A place on the 80 x 25 page, both counted from 1.
struct ScreenPosition {
    int row, column;
};
struct ScreenSize {
    int width, height;
};

// Writes `text` at a place in one colour, without wrapping past column 80;
// the cursor ends after it.
void EditorPut(ScreenPosition at, std::string_view text, uint8_t attr);
// Fills a row with blanks from `from` to `toColumn`.
void EditorFill(ScreenPosition from, int toColumn, uint8_t attr);
void EditorClearRows(int fromRow, int toRow, uint8_t attr);
// The whole page blank in `attr`, cursor home.
void EditorClear(uint8_t attr);
void EditorCursor(ScreenPosition at);

// A frame of single (or double) lines; the inside is filled when asked.
struct EditorFrame {
    ScreenPosition topLeft;
    ScreenSize size;
    bool doubleLine = false;
    bool fill = true;
};
void EditorFrameBox(const EditorFrame& frame, uint8_t attr);

// Lines written at the cursor and ended, as a DOS program writes to the
// console. Without a terminal they go to standard output.
void EditorSayLines(const std::vector<std::string>& lines, uint8_t attr);

// Shows the page on the terminal now (it is also shown before every wait).
void EditorFlush();

// Waits for the next key: one byte, or 0 and a PC scan code.
std::string EditorReadKey();

constexpr int KeyEnter = 13, KeyEsc = 27, KeyBackspace = 8;
// The scan code of an extended key, or -1 for an ordinary one.
int EditorKeyScan(const std::string& key);
