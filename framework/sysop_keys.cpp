// The sysop's keys. They come from the local keyboard only: the field
// editor never hands this module a byte the caller sent.
#include <algorithm>
#include <limits>
#include "dropfiles/session.h"
#include "framework/chat.h"
#include "framework/sysop_keys.h"
#include "framework/vestra.h"
#include "platform/runner.h"
#include "terminal/line_output.h"
#include "terminal/local_screen.h"
#include "terminal/renderer.h"

namespace {

namespace Key {
constexpr uint16_t Home = 0x4700, Up = 0x4800, Left = 0x4B00, Right = 0x4D00,
    Down = 0x5000, F3 = 0x3D00, F4 = 0x3E00, F5 = 0x3F00, F7 = 0x4100,
    F8 = 0x4200, F9 = 0x4300, F10 = 0x4400, AltN = 0x3100, AltX = 0x2D00;
}

constexpr int16_t TimeStep = 5;

// Held at the field's limits: a key pressed once too often must not turn
// extra time into none.
void ChangeTimeAdjust(int change) {
    DoorState.TimeAdjust = static_cast<int16_t>(
        std::clamp(DoorState.TimeAdjust + change, -32768, 32767));
    DrawStatusLine();
}

void ChangeSecurityLevel(int change) {
    const int64_t level = int64_t{SessionInfo.SecurityLevel} + change;
    SessionInfo.SecurityLevel = static_cast<int32_t>(std::clamp<int64_t>(
        level, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    DrawStatusLine();
}

// F3, F4 and F7: the help page shows the new state at once.
void ToggleHostFlag(bool& flag) {
    flag = !flag;
    DoorState.HelpShown = false;
    DrawStatusHelp();
}

bool ToggleAfterCallAction(const char* action) {
    if (SessionInfo.DropFileKind != PcboardSysKind && SessionInfo.DropFileKind != UsersSysKind)
        return false;
    SessionInfo.AfterCallAction = SessionInfo.AfterCallAction == action ? " " : action;
    if (SessionInfo.LocalDisplay) DrawStatusLine();
    return true;
}

}  // namespace

uint16_t KeyCode(const std::string& key) {
    if (key.empty()) return 0;
    const uint16_t low = static_cast<uint8_t>(key[0]);
    const uint16_t high = key.size() > 1 ? static_cast<uint8_t>(key[1]) : 0;
    return static_cast<uint16_t>(low | (high << 8));
}

bool HandleSysopKey(uint16_t keyCode) {
    switch (keyCode) {
        case Key::Up: ChangeTimeAdjust(-TimeStep); return true;
        case Key::Down: ChangeTimeAdjust(TimeStep); return true;
        case Key::Right: ChangeSecurityLevel(1); return true;
        case Key::Left: ChangeSecurityLevel(-1); return true;
        case Key::Home: DrawStatusHelp(); return true;
        case Key::F3: ToggleHostFlag(SessionInfo.PrinterOn); return true;
        case Key::F4: ToggleHostFlag(SessionInfo.PageBellOn); return true;
        case Key::F7: ToggleHostFlag(SessionInfo.CallerAlarmOn); return true;
        case Key::F5: SysopShell(); return true;
        case Key::F8: CloseDoor("Y");
        case Key::F9: ToggleLocalDisplay(); return true;
        case Key::F10:
            if (DoorState.InChat) return false;
            SysopChat();
            return true;
        case Key::AltX: return ToggleAfterCallAction("X");
        case Key::AltN: return ToggleAfterCallAction("N");
        default: return false;
    }
}

void SetLocalDisplay(bool shown) {
    SessionInfo.LocalDisplay = shown;
    RenderSetBlank(!shown);
}

// Off, the sysop's terminal goes blank and the page is kept as the caller
// sees it; on, the terminal shows the page as it now is.
void ToggleLocalDisplay() {
    if (!SessionInfo.LocalDisplay) {
        for (int row = 24; row <= 25; ++row)
            for (int col = 1; col <= ScreenCols; ++col) ScreenPutCell(row, col, ' ', 0x70);
        SetLocalDisplay(true);
        DrawStatusLine();
        return;
    }
    SetLocalDisplay(false);
}

void SysopShell() {
    ScreenPage saved;
    SaveScreen(saved, 0, 1);
    const int16_t row = DoorState.CursorRow, col = DoorState.CursorCol;
    const std::string keys = KeyBuffer;
    const bool enterTaken = DoorState.LastKeyWasEnter;

    NewLines(1);
    ShowText("Sysop has exited to DOS ...", Colour::LightRed, Colour::Black,
             0, 0, 0, 0, 1, 0, 0, 0);
    NewLines(1);

    ScreenSetWindow(1, ScreenRows);
    ScreenClearWindow();
    LineOutputFlush();
    RenderFlush();
    RunSysopShell();
    ScreenClearWindow();
    ScreenSetWindow(1, LastSessionRow);
    RenderInvalidate();
    // The time in the shell is the sysop's: no keyboard time-out for it.
    DoorState.LastActivity = SecondsOfDay();

    ClearScreen(0);
    NewLines(2);
    ShowText("I'm back. Thanks for waiting!", Colour::LightCyan, Colour::Black,
             0, 0, 0, 0, 1, 1, 0, 0);
    PressEnter();

    RedrawScreen(saved);
    ShowText("", 0, 0, 0, 0, row, col, 0, 0, 0, 0);
    KeyBuffer = keys;
    DoorState.LastKeyWasEnter = enterTaken;
}
