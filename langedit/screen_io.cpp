/*
 * Gives the editor drawing and key reading on top of the shared terminal code. Drawing calls
 * change cells of a page counted from 1, and the terminal catches up at a flush or a wait.
 * EditorOpen comes first; EndParlex is the way out and undoes it. EditorReadKey also leaves
 * through EndParlex when the terminal has gone, so its callers need no check for that.
 */
#include "langedit/screen_io.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "langedit/colours.h"
#include "platform/sysop_console.h"
#include "terminal/console_keys.h"
#include "terminal/input_wait.h"
#include "terminal/local_screen.h"
#include "terminal/renderer.h"

namespace {

// A wait for a key wakes this often even when nothing comes, to notice a
// terminal that went away without a hang-up.
constexpr int KeyWaitMs = 60000;

struct FrameChars {
    uint8_t topLeft, topRight, bottomLeft, bottomRight, across, down;
};
constexpr FrameChars SingleLine{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameChars DoubleLine{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

}  // namespace

bool EditorOpen() {
    // The door's own console setting names a node's screen, not ours.
    unsetenv("NORVX_CONSOLE");
    ConsoleOpen(ConsoleChoice::OwnTerminal);
    ScreenReset();
    return ConsolePresent();
}

// The order matters: the last page has to be sent while the console is still open. std::exit then
// runs the atexit hooks, among them the removal of the session's own files.
void EndParlex(int code) {
    RenderFlush();
    ConsoleClose(true);
    std::fflush(stdout);
    std::exit(code);
}

void EditorPut(ScreenPosition at, std::string_view text, uint8_t attr) {
    int col = at.column;
    for (char c : text) {
        // Text is cut, not wrapped: five characters from column 78 fill 78 to 80, and the cursor
        // is then set to column 81.
        if (col > ScreenCols) break;
        ScreenPutCell(at.row, col++, uint8_t(c), attr);
    }
    ScreenSetCursor(at.row, col);
}

void EditorFill(ScreenPosition from, int toColumn, uint8_t attr) {
    for (int col = from.column; col <= toColumn; ++col) ScreenPutCell(from.row, col, ' ', attr);
}

void EditorClearRows(int fromRow, int toRow, uint8_t attr) {
    for (int row = fromRow; row <= toRow; ++row) EditorFill({row, 1}, ScreenCols, attr);
}

// Sets the current attribute too, so text written at the cursor later has the same colour.
void EditorClear(uint8_t attr) {
    EditorClearRows(1, ScreenRows, attr);
    ScreenSetAttr(attr);
    ScreenSetCursor(1, 1);
}

void EditorCursor(ScreenPosition at) { ScreenSetCursor(at.row, at.column); }

void EditorFrameBox(const EditorFrame& frame, uint8_t attr) {
    const FrameChars& c = frame.doubleLine ? DoubleLine : SingleLine;
    const int top = frame.topLeft.row, left = frame.topLeft.column;
    // Both ends are inclusive: a box at row 7, column 9, 68 wide and 17 high covers rows 7 to 23
    // and columns 9 to 76.
    const int bottom = top + frame.size.height - 1;
    const int right = left + frame.size.width - 1;
    for (int row = top; row <= bottom; ++row) {
        const bool edge = row == top || row == bottom;
        if (edge || frame.fill)
            for (int col = left + 1; col < right; ++col)
                ScreenPutCell(row, col, edge ? c.across : ' ', attr);
        ScreenPutCell(row, left, c.down, attr);
        ScreenPutCell(row, right, c.down, attr);
    }
    // The corners come last because the loop above has put vertical bars in their cells.
    ScreenPutCell(top, left, c.topLeft, attr);
    ScreenPutCell(top, right, c.topRight, attr);
    ScreenPutCell(bottom, left, c.bottomLeft, attr);
    ScreenPutCell(bottom, right, c.bottomRight, attr);
}

void EditorSayLines(const std::vector<std::string>& lines, uint8_t attr) {
    if (!ConsolePresent()) {
        for (const std::string& line : lines) std::printf("%s\n", line.c_str());
        return;
    }
    ScreenSetAttr(attr);
    // The carriage return brings the cursor back to column 1, which a line feed alone does not do
    // on a raw terminal.
    for (const std::string& line : lines) ScreenConsoleWrite(line + "\r\n");
}

void EditorFlush() { RenderFlush(); }

std::string EditorReadKey() {
    for (;;) {
        std::string key = ConsoleReadKey();
        // An empty key means that nothing has come yet. Testing the descriptor after the read lets
        // a key already received be returned first; a timed-out wait simply goes round again.
        if (!key.empty()) return key;
        if (ConsoleInputFd() < 0) EndParlex(2);  // the sysop's terminal has gone
        WaitForInput(KeyWaitMs);
    }
}

int EditorKeyScan(const std::string& key) {
    // The cast keeps codes above 127 positive. Without it a second byte of 0xFF could come out as
    // -1, the answer for an ordinary key.
    return key.size() == 2 && key[0] == '\0' ? uint8_t(key[1]) : -1;
}
