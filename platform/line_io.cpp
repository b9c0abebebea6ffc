#include "platform/line_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/clock.h"

namespace {

constexpr size_t ChunkSize = 4096;
constexpr int WriteWaitSliceMs = 200;

void OnWriteWake(int) {}

// Kept for good once set: a wake that arrives after the timer is off must
// not end the program as SIGALRM's default would.
bool InstallWriteWake() {
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_handler = OnWriteWake;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: the blocked write returns
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        // A host may hand the door a blocked SIGALRM.
        return sigaction(SIGALRM, &action, nullptr) == 0 &&
               sigprocmask(SIG_UNBLOCK, &alarm, nullptr) == 0;
    }();
    return installed;
}

void SetWriteWakeTimer(int everyMs) {
    const timeval every{everyMs / 1000, (everyMs % 1000) * 1000};
    const itimerval timer{every, every};
    setitimer(ITIMER_REAL, &timer, nullptr);
}

}  // namespace

void OutputDeadline::Took(size_t count) { bytes += count; }

bool OutputDeadline::Passed(int64_t now) {
    if (lastLook >= 0) waitedMs += now - lastLook;
    lastLook = now;
    if (waitedMs < LineOutputDeadlineMs) return false;
    if (bytes < LineOutputMinimumBytes) return true;
    waitedMs = 0;
    bytes = 0;
    return false;
}

void OutputDeadline::SendEnded(bool waited) {
    lastLook = -1;  // the time between sends is no wait
    if (!waited) {
        waitedMs = 0;
        bytes = 0;
    }
}

BlockedWriteWake::BlockedWriteWake(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_NONBLOCK) || !InstallWriteWake()) return;
    // Repeating: a wake that comes before the write blocks is no matter.
    SetWriteWakeTimer(WriteWaitSliceMs);
    armed = true;
}

BlockedWriteWake::~BlockedWriteWake() {
    if (armed) SetWriteWakeTimer(0);
}

bool LineFill(int fd, LineInput& in) {
    if (in.Count() > 0 || fd < 0) return true;
    in.bytes.clear();
    in.next = 0;
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, 0);
    if (ready <= 0) return true;
    if (p.revents & POLLNVAL) return false;
    if (!(p.revents & POLLIN)) return !(p.revents & (POLLHUP | POLLERR));
    char buffer[ChunkSize];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        in.bytes.assign(buffer, size_t(n));
        return true;
    }
    if (n == 0) return false;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

int LineTake(LineInput& in) {
    if (in.Count() <= 0) return -1;
    return uint8_t(in.bytes[in.next++]);
}

bool LineDiscard(int fd, LineInput& in) {
    in.bytes.clear();
    in.next = 0;
    if (fd < 0) return true;
    if (isatty(fd)) {
        tcflush(fd, TCIFLUSH);
        return true;
    }
    for (int i = 0; i < 64; ++i) {  // a pipe or socket: read off what is there now
        if (!LineFill(fd, in)) return false;
        if (in.Count() == 0) break;
        in.bytes.clear();
        in.next = 0;
    }
    in.bytes.clear();
    in.next = 0;
    return true;
}

bool LineWriteAll(int fd, std::string_view text, const std::function<bool()>& up,
                  OutputDeadline& deadline) {
    const BlockedWriteWake wake(fd);
    bool waited = false;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n > 0) {
            done += size_t(n);
            deadline.Took(size_t(n));
            // A short write on a blocking line may be a signal's doing (a
            // hang-up): ask before blocking again on a host that stopped reading.
            if (done < text.size()) {
                waited = true;
                if (!up() || deadline.Passed(MonotonicMs())) return false;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) {
            waited = true;
            if (!up() || deadline.Passed(MonotonicMs())) return false;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            waited = true;
            pollfd p{fd, POLLOUT, 0};
            int ready = poll(&p, 1, WriteWaitSliceMs);
            if (ready > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
            if (!up() || deadline.Passed(MonotonicMs())) return false;
            continue;
        }
        return false;  // EPIPE, EIO, ECONNRESET: the line broke
    }
    deadline.SendEnded(waited);
    return true;
}

bool LineHungUp(int fd) {
    if (fd < 0) return false;
    pollfd p{fd, 0, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

bool LineTakeInherited(int fd) {
    if (fd < 0) return false;
    const int flags = fcntl(fd, F_GETFD);
    if (flags < 0 || (flags & FD_CLOEXEC)) return false;
    return fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0;
}
