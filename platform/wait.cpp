#include "platform/wait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "platform/serial.h"
#include "platform/sysop_console.h"

PollOutcome WaitForLineOrConsole(int timeoutMs) {
    pollfd fds[2];
    int count = 0;
    const int lineFd = SerialLine().PollFd();
    const int consoleFd = ConsoleInputFd();
    if (lineFd >= 0) fds[count++] = pollfd{lineFd, POLLIN, 0};
    if (consoleFd >= 0 && consoleFd != lineFd) fds[count++] = pollfd{consoleFd, POLLIN, 0};

    // What this wait sees spares the pass after it a look at the line's
    // carrier or at the keyboard; a byte that comes after it wakes the
    // next wait at once.
    SerialNoteLineAwake(false);
    ConsoleNoteQuiet(false);
    const int ready = poll(fds, nfds_t(count), std::max(timeoutMs, 0));
    if (ready < 0) return errno == EINTR ? PollOutcome::Interrupted : PollOutcome::TimedOut;
    if (ready == 0) return PollOutcome::TimedOut;
    for (int i = 0; i < count; ++i) {
        const short seen = fds[i].revents;
        if (fds[i].fd == lineFd && seen == POLLIN) SerialNoteLineAwake(true);
        if (fds[i].fd != consoleFd) continue;
        if (seen == 0) ConsoleNoteQuiet(true);
        // Or it would wake every wait from now on.
        if (!(seen & POLLIN) && (seen & (POLLHUP | POLLERR | POLLNVAL))) ConsoleInputLost();
    }
    return PollOutcome::Ready;
}

bool WaitForLineInput(int timeoutMs) {
    if (SerialLine().Buffered() > 0) return true;
    const int lineFd = SerialLine().PollFd();
    if (lineFd < 0) return false;
    pollfd fd{lineFd, POLLIN, 0};
    return poll(&fd, 1, std::max(timeoutMs, 0)) > 0;
}
