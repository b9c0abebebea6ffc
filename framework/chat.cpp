// The sysop's chat (F10): both sides type into one line and see everything;
// the sysop's Escape ends it, and its minutes are given back to the caller.
#include <algorithm>
#include "dropfiles/session.h"
#include "framework/chat.h"
#include "framework/vestra.h"
#include "platform/clock.h"
#include "terminal/local_screen.h"

namespace {

int16_t ChatStartMinute = 0;

}  // namespace

int16_t ChatMinutesSoFar(int16_t nowMinute) {
    return DoorState.InChat ? MinutesBetween(ChatStartMinute, nowMinute) : 0;
}

void SysopChat() {
    const bool display = SessionInfo.LocalDisplay;
    SetLocalDisplay(true);
    ScreenPage saved;
    SaveScreen(saved, 0, 1);
    const int16_t row = DoorState.CursorRow, col = DoorState.CursorCol;
    const std::string keys = KeyBuffer;
    const bool enterTaken = DoorState.LastKeyWasEnter;

    ClearScreen(0);
    ShowText("Sysop CHAT active at " + ClockHoursMinutes(), Colour::White, Colour::Black,
             0, 0, 1, 1, 1, 0, 0, 0);
    ChatStartMinute = MinuteOfDay();
    DoorState.InChat = true;
    DoorState.CursorRow = 3;
    DoorState.CursorCol = 1;
    FieldAnswer line;
    do {
        line = InputField(0, 0, 10, 0, 1, "", 10, 0, 0, 0, 1);
        ScreenSetCursor(DoorState.CursorRow, DoorState.CursorCol);
    } while (line.text != std::string(1, EscChar));

    KeyBuffer.clear();
    NewLines(2);
    ShowText("Sysop CHAT ended at " + ClockHoursMinutes(), Colour::White, Colour::Black,
             0, 0, 0, 0, 1, 0, 0, 0);
    const int16_t chatMinutes = MinutesBetween(ChatStartMinute, MinuteOfDay());
    DoorState.InChat = false;
    DoorState.TimeAdjust = static_cast<int16_t>(std::max(DoorState.TimeAdjust - chatMinutes, -32768));
    DrawStatusLine();

    // With the display off again the page, redrawn below, is the caller's.
    SetLocalDisplay(display);
    PressEnter();
    RedrawScreen(saved);
    ShowText("", 0, 0, 0, 0, row, col, 0, 0, 0, 0);
    KeyBuffer = keys;
    DoorState.LastKeyWasEnter = enterTaken;
}
