// Direct mode: the caller's line is a terminal device of its own.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/line_io.h"
#include "platform/serial.h"
#include "platform/sysop_console.h"
#include "platform/terminal_modes.h"

namespace {

struct DeviceLine final : CarrierTrackingDriver {
    int fd = -1;
    termios saved{};
    int savedModem = 0;
    bool hasModemLines = false;  // false on a pseudo-terminal
    bool hungUp = false;  // DTR dropped on a line without modem lines
    int held = -1;        // the closed descriptor, kept until the line opens again
    bool handedDown = false;  // the host's open descriptor (DOOR32.SYS), no path
    int inherited = -1;
    bool taken = false;       // the inherited descriptor has passed its checks
    LineInput in;
    OutputDeadline output;

    DeviceLine() = default;
    explicit DeviceLine(int handle) : handedDown(true), inherited(handle) {}

    ~DeviceLine() override {
        Close();
        LetGo(true);
    }

    // The last close of a device hangs it up (HUPCL, or the other side of a
    // pseudo-terminal sees its end), so a close that is followed by an open,
    // as the idle line's re-open does, keeps the device open in between; and
    // raw, or the host's modes would echo the caller's keys, turn his Enter
    // into a lost LF and his Ctrl-C into a signal meanwhile. Only letting go
    // for good gives the host its modes and modem lines back.
    void LetGo(bool giveBack) {
        if (held < 0) return;
        if (giveBack) {
            // A caller gone with output stuck behind his XOFF: a serial
            // port's last close would wait for it to drain.
            if (lost) tcflush(held, TCOFLUSH);
            tcsetattr(held, TCSANOW, &saved);
            if (hasModemLines) ioctl(held, TIOCMSET, &savedModem);
        }
        ModesForget(held);
        if (!(handedDown && held == inherited)) close(held);
        held = -1;
    }

    // The device by its path, or the host's descriptor of it.
    int Acquire(int port) {
        if (!handedDown)
            return open(SerialDevicePath(port).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (!taken) taken = LineTakeInherited(inherited);
        return taken ? inherited : -1;
    }

    static bool SameDevice(int a, int b) {
        struct stat sa, sb;
        return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && S_ISCHR(sa.st_mode) &&
               sa.st_rdev == sb.st_rdev;
    }

    int Open(int port, int) override {
        Close();
        lost = reported = hungUp = false;  // a re-open starts afresh
        output = OutputDeadline{};
        if (!handedDown && (port < 1 || port > 15)) {
            LetGo(true);
            lost = true;
            return 0;
        }
        fd = Acquire(port);
        const bool reopened = fd >= 0 && held >= 0 && SameDevice(fd, held);
        if (!reopened) in = LineInput{};  // else they are the caller's keys, still to be read
        LetGo(!reopened);
        ConsoleSeparateFrom(fd);
        termios now{};
        if (fd < 0 || tcgetattr(fd, &now) != 0) {
            if (fd >= 0 && !handedDown) close(fd);
            fd = -1;
            lost = true;  // no line: the session must not go on talking to nothing
            return 0;
        }
        if (!reopened) {  // else `now` is our own raw mode, not the host's
            saved = now;
            hasModemLines = ioctl(fd, TIOCMGET, &savedModem) == 0;
        }
        ModesRemember(fd, saved);
        ModesInstallHandlers();
        termios raw = saved;
        ModesMakeRaw(raw);
        raw.c_cflag |= CRTSCTS | CREAD;
        raw.c_cflag &= ~tcflag_t(CLOCAL);
        raw.c_iflag |= IXON | IXOFF;
        raw.c_cc[VMIN] = 0;
        tcsetattr(fd, TCSANOW, &raw);
        return FossilPresent;
    }

    // Modes stay remembered for the held descriptor, so that a signal or
    // exit before the next open still gives them back.
    void Close() override {
        if (fd < 0) return;
        held = fd;
        fd = -1;
    }

    bool DcdDown() {
        int lines = 0;
        return hasModemLines && ioctl(fd, TIOCMGET, &lines) == 0 && !(lines & TIOCM_CD);
    }

    bool CarrierLost() override {
        if (lost) return true;
        if (fd < 0) return false;
        if (!hasModemLines && SerialTakeLineAwake()) return false;
        if (hasModemLines ? DcdDown() : LineHungUp(fd)) lost = true;
        return lost;
    }

    void DiscardInput() override {
        if (!LineDiscard(fd, in)) lost = true;
    }

    int CountWaiting() override {
        if (!LineFill(fd, in) || CarrierLost()) ReportLoss();
        return in.Count();
    }

    int ReadChar() override {
        if (!LineFill(fd, in)) lost = true;
        int c = LineTake(in);
        return c < 0 ? 0 : c;
    }

    void SetDtr(int on) override {
        if (fd < 0) return;
        if (!hasModemLines) {
            hungUp = !on;  // nothing to drop: at least send the caller nothing more
            return;
        }
        int dtr = TIOCM_DTR;
        ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &dtr);
    }

    void SendText(std::string_view text) override {
        if (fd < 0 || hungUp || text.empty()) return;
        const auto up = [this] { return !CarrierLost(); };
        // Known lost, or found so by the write: no look at the line first,
        // the pass before the text has just made one.
        if (lost || !LineWriteAll(fd, text, up, output)) ReportLoss();
    }

    int PollFd() override { return fd; }
    int Buffered() override { return in.Count(); }
};

}  // namespace

std::unique_ptr<SerialDriver> MakeDeviceLine() { return std::make_unique<DeviceLine>(); }
std::unique_ptr<SerialDriver> MakeDeviceLineOn(int fd) { return std::make_unique<DeviceLine>(fd); }
