#include "langedit/warning_box.h"

#include <string>

#include "langedit/colours.h"
#include "langedit/screen_io.h"
#include "platform/local_screen.h"

namespace {

constexpr EditorFrame WarningFrame{9, 9, 62, 5};
constexpr uint8_t WarningAttr = Attr(Colour::White, Colour::Blue);

void ShowWarning(const char* first, const char* second, const char* third) {
    ScreenPage saved;
    ScreenSave(saved);
    EditorFrameBox(WarningFrame, WarningAttr);
    int row = WarningFrame.top + 1;
    for (const char* text : {first, second, third})
        EditorPut(row++, WarningFrame.left + 1, text, WarningAttr);
    ScreenSetCursor(saved.cursorRow, saved.cursorCol);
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
