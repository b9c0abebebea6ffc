// The caller on a telnet socket the host hands down (DOOR32.SYS comm type
// 2). The socket is shared with the host, which keeps the call when the
// door returns: its flags are never changed; each call says for itself
// that it must not wait and must not raise SIGPIPE (a broken connection is
// carrier loss, seen as EPIPE).
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/line_io.h"
#include "platform/serial.h"
#include "platform/telnet.h"
#include "platform/terminal_modes.h"

namespace {

constexpr size_t ChunkSize = 4096;
constexpr int WriteWaitSliceMs = 200;

bool IsStreamSocket(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
    int type = 0;
    socklen_t size = sizeof type;
    return getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) == 0 && type == SOCK_STREAM;
}

struct TelnetLine final : CarrierTrackingDriver {
    int handle;
    bool taken = false;   // passed the checks once; a re-open keeps it
    bool open = false;
    bool greeted = false;
    bool hungUp = false;
    TelnetCodec codec;
    LineInput in;
    OutputDeadline output;

    explicit TelnetLine(int fd) : handle(fd) {}

    int Open(int, int) override {
        open = false;
        lost = reported = hungUp = false;
        output = OutputDeadline{};
        if (!taken) taken = IsStreamSocket(handle) && LineTakeInherited(handle);
        if (!taken) return 0;
        ModesInstallHandlers();  // SIGHUP from the host is a hang-up
        open = true;
        if (!greeted) {
            greeted = true;
            SendRaw(codec.Greeting());
        }
        return FossilPresent;
    }

    // The socket stays the host's: the idle re-open closes and opens again.
    void Close() override { open = false; }

    bool CarrierLost() override {
        if (!open) return false;
        if (lost || SerialHangupNoted()) return lost = true;
        if (SerialTakeLineAwake()) return false;
        if (LineHungUp(handle)) lost = true;
        return lost;
    }

    // Takes what waits on the socket through the decoder. False once the
    // caller has gone.
    bool Fill() {
        if (in.Count() > 0) return true;
        in = LineInput{};
        for (;;) {
            char buffer[ChunkSize];
            const ssize_t n = recv(handle, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n == 0) return false;
            if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            std::string answers;
            codec.Decode(std::string_view(buffer, size_t(n)), in.bytes, answers);
            if (!answers.empty()) SendRaw(answers);
            // Only negotiation came: nothing for the door yet, but more may wait.
            if (in.Count() > 0 || size_t(n) < sizeof buffer) return true;
        }
    }

    // Negotiation among the discarded bytes is still answered.
    void DiscardInput() override {
        if (!open) return;
        for (int i = 0; i < 64; ++i) {
            in = LineInput{};
            if (!Fill()) {
                lost = true;  // or a wait that the closed socket wakes would spin
                break;
            }
            if (in.Count() == 0) break;
        }
        in = LineInput{};
    }

    int CountWaiting() override {
        if (!open) return 0;
        if (!Fill() || CarrierLost()) ReportLoss();
        return in.Count();
    }

    int ReadChar() override {
        if (!open) return 0;
        if (!Fill()) lost = true;
        const int c = LineTake(in);
        return c < 0 ? 0 : c;
    }

    // Dropping DTR hangs the call up (the door's log-off).
    void SetDtr(int on) override {
        if (!open || on) return;
        hungUp = true;
        shutdown(handle, SHUT_RDWR);
    }

    bool SendRaw(std::string_view bytes) {
        bool waited = false;
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = send(handle, bytes.data() + done, bytes.size() - done,
                                   MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) {
                done += size_t(n);
                output.Took(size_t(n));
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                waited = true;
                pollfd p{handle, POLLOUT, 0};
                const int ready = poll(&p, 1, WriteWaitSliceMs);
                if (ready > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
                if (CarrierLost() || output.Passed(MonotonicMs())) return false;
                continue;
            }
            return false;  // EPIPE, ECONNRESET: the caller has gone
        }
        output.SendEnded(waited);
        return true;
    }

    void SendText(std::string_view text) override {
        if (!open || hungUp || text.empty()) return;
        // Known lost, or found so by the send: no look at the line first,
        // the pass before the text has just made one.
        if (lost || SerialHangupNoted() || !SendRaw(codec.Encode(text))) ReportLoss();
    }

    int PollFd() override { return open ? handle : -1; }
    int Buffered() override { return in.Count(); }
};

}  // namespace

std::unique_ptr<SerialDriver> MakeTelnetLine(int fd) { return std::make_unique<TelnetLine>(fd); }
