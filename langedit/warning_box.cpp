/*
 * Draws a small framed box over the current screen, waits for a key and puts the old screen back.
 * Both public warnings only supply three texts; the shared helper does the saving, drawing and
 * restoring in that order.
 */
#include "langedit/warning_box.h"

#include <string>

#include "langedit/colours.h"
#include "langedit/screen_io.h"
#include "terminal/local_screen.h"

namespace {

// The border takes two of the 62 columns and two of the 5 rows, which leaves three rows of 60:
// each text is padded to 60 to fill its row.
constexpr EditorFrame WarningFrame{.topLeft = {9, 9}, .size = {62, 5}};
constexpr uint8_t WarningAttr = Attr(Colour::White, Colour::Blue);

void ShowWarning(const char* first, const char* second, const char* third) {
    ScreenPage saved;
    ScreenSave(saved);
    EditorFrameBox(WarningFrame, WarningAttr);
    // Inside the frame's vertical bars, one text a row.
    ScreenPosition at{WarningFrame.topLeft.row + 1, WarningFrame.topLeft.column + 1};
    for (const char* text : {first, second, third}) {
        EditorPut(at, text, WarningAttr);
        ++at.row;
    }
    // The cursor waits where it stood before the box was drawn.
    EditorCursor({saved.cursorRow, saved.cursorCol});
    EditorReadKey();
    ScreenRestore(saved);
}

}  // namespace

void ShowTrailingSpacesWarning() {
    ShowWarning(" Hey men !                                                  ",
                " You need, at least, leave x trailing spaces in this line ! ",
                " See the status line and try again please...                ");
}

void ShowClosingPairWarning() {
    ShowWarning(" Hey men !                                                  ",
                " A text cannot hold a double quote followed by a comma (\",) ",
                " Change one of the two and try again please...              ");
}
