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

    const int ready = poll(fds, nfds_t(count), std::max(timeoutMs, 0));
    if (ready < 0) return errno == EINTR ? PollOutcome::Interrupted : PollOutcome::TimedOut;
    if (ready == 0) return PollOutcome::TimedOut;
    for (int i = 0; i < count; ++i)
        if (fds[i].fd == consoleFd && !(fds[i].revents & POLLIN) &&
            (fds[i].revents & (POLLHUP | POLLERR | POLLNVAL)))
            ConsoleInputLost();  // or it would wake every wait from now on
    return PollOutcome::Ready;
}

bool WaitForLineInput(int timeoutMs) {
    if (SerialLine().Buffered() > 0) return true;
    const int lineFd = SerialLine().PollFd();
    if (lineFd < 0) return false;
    pollfd fd{lineFd, POLLIN, 0};
    return poll(&fd, 1, std::max(timeoutMs, 0)) > 0;
}
