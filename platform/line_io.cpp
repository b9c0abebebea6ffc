#include "platform/line_io.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr size_t ChunkSize = 4096;
constexpr int WriteWaitSliceMs = 200;

}  // namespace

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

bool LineWriteAll(int fd, std::string_view text, const std::function<bool()>& up) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n > 0) {
            done += size_t(n);
            // A short write on a blocking line may be a signal's doing (a
            // hang-up): ask before blocking again on a host that stopped reading.
            if (done < text.size() && !up()) return false;
            continue;
        }
        if (n < 0 && errno == EINTR) {
            if (!up()) return false;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            int ready = poll(&p, 1, WriteWaitSliceMs);
            if (ready > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
            if (!up()) return false;
            continue;
        }
        return false;  // EPIPE, EIO, ECONNRESET: the line broke
    }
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
