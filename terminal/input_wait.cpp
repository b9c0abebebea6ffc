#include "terminal/input_wait.h"

#include <algorithm>

#include "platform/serial.h"
#include "platform/wait.h"
#include "terminal/console_keys.h"
#include "terminal/line_output.h"
#include "terminal/renderer.h"

bool WaitForInput(int timeoutMs) {
    LineOutputFlush();
    RenderFlush();
    if (ConsoleKeysArrivedSinceLastWait() || SerialLine().Buffered() > 0) return true;

    const int escapeLeft = ConsoleEscapeWaitLeftMs();
    int wait = std::max(timeoutMs, 0);
    if (escapeLeft >= 0) wait = std::min(wait, escapeLeft);
    switch (WaitForLineOrConsole(wait)) {
        case PollOutcome::Ready: return true;
        case PollOutcome::Interrupted: return true;  // a hang-up: the caller checks carrier
        case PollOutcome::TimedOut: break;
    }
    // The Escape is due by the clock (a sped-up clock may run behind poll's count).
    return escapeLeft >= 0 && ConsoleEscapeWaitLeftMs() == 0;
}
