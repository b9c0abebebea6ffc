#include "platform/wait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "platform/clock.h"
#include "platform/line_output.h"
#include "platform/renderer.h"
#include "platform/serial.h"
#include "platform/sysop_console.h"

bool WaitForInput(int timeoutMs) {
    LineOutputFlush();
    RenderFlush();
    // What this wait sees spares the pass after it a look (none stale).
    SerialNoteLineAwake(false);
    ConsoleNoteQuiet(false);
    if (ConsoleTakeKeyNews() || SerialLine().Buffered() > 0) return true;

    pollfd fds[2];
    int count = 0;
    int lineFd = SerialLine().PollFd();
    int consoleFd = ConsoleInputFd();
    if (lineFd >= 0) fds[count++] = pollfd{lineFd, POLLIN, 0};
    if (consoleFd >= 0 && consoleFd != lineFd) fds[count++] = pollfd{consoleFd, POLLIN, 0};

    int escapeLeft = ConsoleEscapeWaitLeftMs();
    int wait = std::max(timeoutMs, 0);
    if (escapeLeft >= 0) wait = std::min(wait, escapeLeft);

    int ready = poll(fds, nfds_t(count), wait);
    if (ready < 0) return errno == EINTR;  // a hang-up: the caller checks carrier
    // The Escape is due by the clock (a sped-up clock may run behind poll's count).
    if (ready == 0) return escapeLeft >= 0 && ConsoleEscapeWaitLeftMs() == 0;
    for (int i = 0; i < count; ++i) {
        const short seen = fds[i].revents;
        if (fds[i].fd == lineFd && seen == POLLIN) SerialNoteLineAwake(true);
        if (fds[i].fd != consoleFd) continue;
        if (seen == 0) ConsoleNoteQuiet(true);
        // Or it would wake every wait from now on.
        if (!(seen & POLLIN) && (seen & (POLLHUP | POLLERR | POLLNVAL))) ConsoleInputLost();
    }
    return true;
}

bool WaitForLineInput(int timeoutMs) {
    if (SerialLine().Buffered() > 0) return true;
    const int lineFd = SerialLine().PollFd();
    if (lineFd < 0) return false;
    pollfd fd{lineFd, POLLIN, 0};
    return poll(&fd, 1, std::max(timeoutMs, 0)) > 0;
}
