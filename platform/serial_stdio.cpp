// FOSSIL mode: the caller's line is what the host BBS hands the door on its
// standard input and output (a pseudo-terminal, a pipe pair or a socket).
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "platform/line_io.h"
#include "platform/serial.h"
#include "platform/sysop_console.h"
#include "platform/terminal_modes.h"

namespace {

constexpr int InFd = 0, OutFd = 1;

bool Readable(int fd) {
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_WRONLY;
}

bool Writable(int fd) {
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

bool SameDevice(int a, int b) {
    struct stat sa, sb;
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino && sa.st_rdev == sb.st_rdev;
}

bool IsSocket(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

struct StdioLine final : CarrierTrackingDriver {
    bool open = false;
    termios savedIn{}, savedOut{};
    bool rawIn = false, rawOut = false;
    bool hungUp = false;  // DTR dropped: this line has no modem to take commands
    LineInput in;
    OutputDeadline output;

    ~StdioLine() override { Close(); }

    void MakeRaw(int fd, termios& saved, bool& made) {
        if (tcgetattr(fd, &saved) != 0) return;
        ModesRemember(fd, saved);
        termios raw = saved;
        ModesMakeRaw(raw);
        made = tcsetattr(fd, TCSANOW, &raw) == 0;
    }

    int Open(int, int) override {
        Close();
        lost = reported = hungUp = false;
        in = LineInput{};
        output = OutputDeadline{};
        if (!Readable(InFd) || !Writable(OutFd)) return 0;
        signal(SIGPIPE, SIG_IGN);  // a broken connection is carrier loss, seen as EPIPE
        ModesInstallHandlers();
        ConsoleSeparateFrom(InFd);
        ConsoleSeparateFrom(OutFd);
        MakeRaw(InFd, savedIn, rawIn);
        if (!SameDevice(InFd, OutFd)) MakeRaw(OutFd, savedOut, rawOut);
        open = true;
        return FossilPresent;
    }

    void Close() override {
        if (!open) return;
        if (rawIn) tcsetattr(InFd, TCSANOW, &savedIn);
        if (rawOut) tcsetattr(OutFd, TCSANOW, &savedOut);
        ModesForget(InFd);
        ModesForget(OutFd);
        rawIn = rawOut = false;
        open = false;
    }

    bool CarrierLost() override {
        if (!open) return false;
        if (lost || SerialHangupNoted()) return lost = true;
        const bool inSeenUp = SerialTakeLineAwake();
        if ((!inSeenUp && LineHungUp(InFd)) || LineHungUp(OutFd)) lost = true;
        return lost;
    }

    void DiscardInput() override {
        // A wait that the closed socket wakes would spin otherwise.
        if (open && !LineDiscard(InFd, in)) lost = true;
    }

    int CountWaiting() override {
        if (!open) return 0;
        if (!LineFill(InFd, in) || CarrierLost()) ReportLoss();
        return in.Count();
    }

    int ReadChar() override {
        if (!open) return 0;
        if (!LineFill(InFd, in)) lost = true;
        int c = LineTake(in);
        return c < 0 ? 0 : c;
    }

    void SetDtr(int on) override {
        if (!open || on) return;
        hungUp = true;
        if (IsSocket(OutFd)) {
            shutdown(OutFd, SHUT_RDWR);
            if (!SameDevice(InFd, OutFd) && IsSocket(InFd)) shutdown(InFd, SHUT_RDWR);
        } else if (rawOut || rawIn) {
            int fd = rawOut ? OutFd : InFd;
            termios t{};
            if (tcgetattr(fd, &t) == 0) {
                cfsetospeed(&t, B0);  // speed 0 is the terminal's hang-up
                tcsetattr(fd, TCSANOW, &t);
            }
        }
    }

    void SendText(std::string_view text) override {
        if (!open || hungUp || text.empty()) return;
        const auto up = [this] { return !CarrierLost(); };
        // Known lost, or found so by the write: no look at the line first,
        // the pass before the text has just made one.
        if (lost || SerialHangupNoted() || !LineWriteAll(OutFd, text, up, output)) ReportLoss();
    }

    int PollFd() override { return open ? InFd : -1; }
    int Buffered() override { return in.Count(); }
};

}  // namespace

std::unique_ptr<SerialDriver> MakeStdioLine() { return std::make_unique<StdioLine>(); }
