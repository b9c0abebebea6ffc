/*
 * Shows file names in a grid and lets the user pick one. Names are numbered from 1 throughout;
 * PlaceOf turns a number into a screen place and MoveSelection turns a key into the next number.
 * After the first drawing, a move repaints just the two names whose colour changes. The loop is
 * left by Enter, which returns the name, or by Esc, which ends the program.
 */
#include "langedit/selection_box.h"

#include <algorithm>

#include "langedit/banner.h"
#include "langedit/colours.h"
#include "langedit/screen_io.h"
#include "langedit/selection_keys.h"
#include "terminal/key_decoder.h"

namespace {

constexpr char Heading[] =
    "                         Choose .lng file to edit (and compil)              ";
constexpr int HeadingRow = 6, FirstNameRow = 8, FirstNameCol = 11, NameSpacing = 13;
// One column of the 13 stays blank, so that neighbouring names do not touch.
constexpr int NameWidth = NameSpacing - 1;   // a longer name is cut on the screen
constexpr ScreenPosition OverflowAt{24, 9};
constexpr uint8_t SelectedAttr = Attr(Colour::Yellow, Colour::Black);
constexpr EditorFrame BoxFrame{.topLeft = {7, 9}, .size = {68, 17}};

// Name 7 gives row 8 + 6 / 5 = 9 and column 11 + 13 * (6 % 5) = 24.
ScreenPosition PlaceOf(int n) {
    return {FirstNameRow + (n - 1) / NamesPerRow,
            FirstNameCol + NameSpacing * ((n - 1) % NamesPerRow)};
}

void ShowName(const std::vector<std::string>& names, int n, bool selected) {
    // The cut affects the display alone; RunSelectionBox returns the name in full.
    EditorPut(PlaceOf(n), names[n - 1].substr(0, NameWidth),
              selected ? SelectedAttr : NormalAttr);
}

void DrawBox(const std::vector<std::string>& names, size_t found) {
    EditorClear(NormalAttr);
    DrawParlexBanner();
    EditorPut({HeadingRow, 1}, Heading, NormalAttr);
    EditorFrameBox(BoxFrame, NormalAttr);
    for (int n = 1; n <= int(names.size()); ++n) ShowName(names, n, n == 1);
    if (found > names.size())
        EditorPut(OverflowAt,
                  "First " + std::to_string(names.size()) + " of " + std::to_string(found) +
                      " files shown: give a mask to choose among the others.",
                  NormalAttr);
}

// On false `move` is left unset, so the caller must not use it.
bool MoveFor(int scan, SelectionMove& move) {
    switch (scan) {
    case Scan::Right: move = SelectionMove::Right; return true;
    case Scan::Left: move = SelectionMove::Left; return true;
    case Scan::Down: move = SelectionMove::Down; return true;
    case Scan::Up: move = SelectionMove::Up; return true;
    case Scan::Home: move = SelectionMove::First; return true;
    case Scan::End: move = SelectionMove::Last; return true;
    default: return false;
    }
}

}  // namespace

// `found` must hold at least one name, since Enter returns names[selected - 1] without a check.
// NextSource ends the program on an empty search before coming here.
std::string RunSelectionBox(const std::vector<std::string>& found) {
    const std::vector<std::string> names(
        found.begin(), found.begin() + std::min<size_t>(found.size(), SelectionBoxRoom));
    DrawBox(names, found.size());
    int selected = 1;
    for (;;) {
        // Drawing a name leaves the cursor behind it, so it is set back to the name's first letter
        // before each wait.
        EditorCursor(PlaceOf(selected));
        const std::string key = EditorReadKey();
        if (key[0] == KeyEnter) return names[selected - 1];
        if (key[0] == KeyEsc) {
            EditorClear(NormalAttr);
            EndParlex(0);
        }
        SelectionMove move;
        // An ordinary key has scan code -1, which matches no move, and is ignored.
        if (!MoveFor(EditorKeyScan(key), move)) continue;
        // The old name is repainted while `selected` still holds its number.
        ShowName(names, selected, false);
        selected = MoveSelection(selected, int(names.size()), move);
        ShowName(names, selected, true);
    }
}
