/*
 * Draws a page of key explanations over the editing screen, waits for Esc and puts the former page
 * back. The text comes from one table of rows, so a single loop prints it: the key name goes at a
 * fixed column and its meaning follows from where the cursor stopped.
 */
#include "langedit/help_screen.h"

#include "langedit/banner.h"
#include "langedit/colours.h"
#include "langedit/screen_io.h"
#include "terminal/local_screen.h"

namespace {

constexpr uint8_t HelpBack = Colour::Blue;
constexpr int HelpFirstRow = 5, HelpLastRow = 24, KeyColumn = 2;
constexpr ScreenPosition TitleAt{5, 34}, KeysHeadingAt{6, 2};

// `row` is a page row counted from 1. `meaning` starts with a blank, since it is printed directly
// behind the key name.
struct HelpLine {
    int row;
    const char* key;
    const char* meaning;
};

// Rows 14 and 15 stay blank.
constexpr HelpLine HelpLines[] = {
    {8, "Esc:", " quit editing"},
    {9, "Enter:", " save modifications of currently editing line and go next line"},
    {10, "Cursor left:", " move cursor one char left on currently editing line"},
    {11, "Cursor right:", " move cursor one char right on currently editing line"},
    {12, "End:", " move cursor to last char on currently editing line"},
    {13, "Home:", " move cursor to first char on currently editing line"},
    {16, "Cursor Dn:", " go to next line (don't save modifications)"},
    {17, "Cursor Up:", " go to previous line (don't save modifications)"},
    {18, "Pg Dn:", " go one screen down and go on the first line (don't save modifications)"},
    {19, "Pg Up:", " go one screen up and go on the first line (don't save modifications)"},
    {20, "Ctrl-Home:", " go to first line of .LNG file (don't save modifications)"},
    {21, "Ctrl-End:", " go to last line of .LNG file (don't save modifications)"},
    {22, "Insert:", " toggle between overwrite and insert mode on editing"},
    {23, "Del:", " delete char under cursor"},
    {24, "BackSpace:", " delete char on the left of the cursor"},
};

}  // namespace

void ShowParlexHelp() {
    ScreenPage saved;
    // Must come before the first clear, as the restore at the end can only give back what was on
    // the page at this moment.
    ScreenSave(saved);
    EditorClear(NormalAttr);
    DrawParlexBanner();
    EditorClearRows(HelpFirstRow, HelpLastRow, Attr(Colour::White, HelpBack));
    EditorPut(TitleAt, "Help Screen", Attr(Colour::LightGreen, HelpBack));
    EditorPut(KeysHeadingAt, "Keys usage:", Attr(Colour::LightRed, HelpBack));
    for (const HelpLine& line : HelpLines) {
        EditorPut({line.row, KeyColumn}, line.key, Attr(Colour::Yellow, HelpBack));
        // EditorPut leaves the cursor after its text: "Esc:" fills columns 2 to 5, so its meaning
        // starts at column 6.
        EditorPut({line.row, ScreenCursorCol()}, line.meaning, Attr(Colour::White, HelpBack));
    }
    // EditorReadKey never returns an empty string, so the first byte exists; cursor and function
    // keys start with 0 and do not end the wait.
    while (EditorReadKey()[0] != KeyEsc) {
    }
    ScreenRestore(saved);
}
