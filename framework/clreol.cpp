// ClearToEol: erase from a place to the end of its line on both sides.
#include "framework/clreol.h"

#include "dropfiles/session.h"
#include "framework/vestra.h"
#include "terminal/local_screen.h"

void ClearToEol(int16_t row, int16_t column, int16_t background) {
    if (row < 1 || row > 23 || column < 1 || column > 80) return;
    const std::string eraseText = ColorPair(15, background, false) + EscChar + "[0K";
    const int16_t savedRow = DoorState.CursorRow;
    const int16_t savedCol = DoorState.CursorCol;

    // No line end after the erase: on row 23 it would scroll the session
    // area, and the cursor is put back below anyway.
    if (SessionInfo.LocalDisplay) {
        ScreenSetCursor(row, column);
        ScreenConsoleWrite(eraseText);
    }
    if (!DoorState.LocalMode) {
        ShowText("", 0, 0, 0, 0, row, column, 0, 0, 0, 0);
        SendRemote(eraseText);
    }
    ShowText("", 0, 0, 0, 0, savedRow, savedCol, 0, 0, 0, 0);
    // Where ShowText went: the same place unless the saved one was 0.
    if (SessionInfo.LocalDisplay) ScreenSetCursor(DoorState.CursorRow, DoorState.CursorCol);
}
