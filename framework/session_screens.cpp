// The sysop-only screens of the failure paths: written straight onto the
// local page, whatever the routing of the session's output.
#include "framework/session_internal.h"
#include "framework/vestra.h"
#include "platform/clock.h"
#include "platform/serial.h"
#include "platform/sysop_console.h"
#include "terminal/console_keys.h"
#include "terminal/input_wait.h"
#include "terminal/local_screen.h"
#include "terminal/renderer.h"

namespace {
constexpr uint8_t LightGreyOnBlack = 0x07;
constexpr uint8_t BlinkingWhiteOnRed = 0xCF;
}  // namespace

bool SerialPortOpened = false;

// The failure screens are the sysop's, whether or not he had the session
// shown.
void LocalClearAll() {
    RenderSetBlank(false);
    ScreenSetWindow(1, ScreenRows);
    ScreenSetAttr(LightGreyOnBlack);
    ScreenClearWindow();
}

void LocalBell() { ScreenConsoleWrite("\a"); }

void LocalPrintAt(int row, int column, const std::string& text, uint8_t attribute) {
    ScreenSetCursor(row, column);
    ScreenSetAttr(attribute);
    ScreenConsoleWrite(text);
    ScreenSetAttr(LightGreyOnBlack);
}

void LocalPrintLine(const std::string& text) { ScreenConsoleWrite(text + CrLf); }

void LocalErrorBanner() { DrawBigText("ERROR!", "#", 8, 20, BlinkingWhiteOnRed); }

void WaitForLocalKey(int seconds) {
    const int64_t deadline = MonotonicMs() + seconds * 1000LL;
    for (;;) {
        if (ConsoleKeyWaiting() && !ConsoleReadKey().empty()) return;
        const int64_t left = deadline - MonotonicMs();
        if (left <= 0) return;
        const int slice = static_cast<int>(left < 1000 ? left : 1000);
        if (!WaitForInput(slice) || ConsoleKeyWaiting()) continue;
        // The caller's line woke us: what he types now is of no use, and a
        // dead line would wake us at once forever.
        if (SerialCarrierLost()) {
            SleepMilliseconds(slice);
        } else {
            SerialDiscardInput();
        }
    }
}
