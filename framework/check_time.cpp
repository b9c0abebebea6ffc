// The keyboard time-out and the caller's time limit, checked on every pass
// of the field editor, and the idle line's re-open.
#include <string>
#include "dropfiles/session.h"
#include "framework/vestra.h"
#include "platform/serial.h"
#include "platform/gcc_warnings.h"
#include "terminal/line_output.h"
#include "terminal/local_screen.h"

namespace {

constexpr int32_t SecondsPerDay = 86400;
constexpr int16_t UsualKeyboardTimeout = 300;

bool InReopenWindow(int32_t idle) {
    return (idle >= 50 && idle <= 55) || (idle >= 110 && idle <= 115);
}

// A device line is closed and opened again with the host's settings kept;
// the host's standard input/output is never closed (the door would lose its
// caller), so there only the carrier is looked at again.
void ReopenLine() {
    SerialCarrierWatch(false);
    if (!DoorState.FossilMode) {
        LineOutputFlush();
        SerialLine().Close();
        WaitSeconds(2);
        DoorState.FossilStatus = static_cast<int16_t>(
            SerialLine().Open(SessionInfo.ComPort, DoorState.IrqNumber));
    }
    if (SerialCarrierLost()) HandleCarrierLoss();
    SerialCarrierWatch(true);
    DoorState.LocalMode = false;
}

[[noreturn]] void EndForSilence() {
    NewLines(2);
    ShowText(KeyboardTimeoutText(DoorState.KeyboardTimeout), Colour::LightRed, Colour::Black,
             0, 1, 0, 0, 1, 1, 0, 0);
    WaitSeconds(3);
    CloseDoor("Y");
}

[[noreturn]] void EndForTimeLimit() {
    NewLines(1);
    ShowText("Sorry, but your time has expired!", Colour::LightRed, Colour::Black,
             0, 1, 0, 0, 1, 1, 0, 0);
    CloseDoor("Y");
}

}  // namespace

// A silence that runs past midnight still counts, or an idle caller would
// hold the node until his time ran out. A clock set back (summer time
// ending, a correction) is no silence of nearly a day: until the clock is
// back where it was, no time has passed.
int32_t SecondsBetween(int32_t from, int32_t to) {
    const int32_t passed = to - from;
    if (passed >= 0) return passed;
    return passed < -SecondsPerDay / 2 ? passed + SecondsPerDay : 0;
}

std::string KeyboardTimeoutText(int16_t timeoutSeconds) {
    const int minutes = timeoutSeconds / 60;
    const int hundredths = timeoutSeconds % 60 * 100 / 60;
    // 65 seconds are 1.08 minutes, not 1.8.
NORVX_RESTRICT_FALSE_POSITIVE_BEGIN
    const std::string fraction =
        (hundredths > 0 && hundredths < 10 ? "0" : "") + std::to_string(hundredths);
NORVX_RESTRICT_FALSE_POSITIVE_END
    return "Keyboard timeout after " + std::to_string(minutes) + "." + fraction +
           " minutes . . .";
}

void CheckTime(int32_t& lastActivity) {
    const int32_t now = SecondsOfDay();
    // Unset, or ahead of a clock that was set back: the silence starts now.
    const bool setBack = lastActivity > now && SecondsBetween(lastActivity, now) == 0;
    if (lastActivity < 1 || setBack) lastActivity = now;
    const int32_t idle = SecondsBetween(lastActivity, now);
    if (DoorState.KeyboardTimeout < 60) DoorState.KeyboardTimeout = UsualKeyboardTimeout;
    if (idle > DoorState.KeyboardTimeout) EndForSilence();
    if (SessionInfo.MinutesLeft <= 1) EndForTimeLimit();

    if (SessionInfo.LocalDisplay) ScreenSetCursor(DoorState.CursorRow, DoorState.CursorCol);
    // A session without a line (LocalMode) has nothing to re-open.
    const bool remote = SessionInfo.ConnectSpeed != "LOCAL" || !DoorState.LocalMode;
    if (remote && !DoorState.LocalMode && InReopenWindow(idle)) ReopenLine();
}
