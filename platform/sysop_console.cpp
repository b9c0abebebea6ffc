#include "platform/sysop_console.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/line_io.h"
#include "platform/terminal_modes.h"
#include "platform/unique_fd.h"

namespace {

int TermFd = -1;          // whose modes are saved and set
int InFd = -1, OutFd = -1;
UniqueFd OwnTerm;         // TermFd when it was opened here, so it is closed here
bool Opened = false;
bool HaveSaved = false;   // modes to give back
bool Raw = false;
termios Saved{};
bool ShownUnknown = false;  // opened or given back: what it shows is unknown
unsigned InputGeneration = 0;
// Set by a wait that saw nothing on the terminal: one look may be left out.
bool Quiet = false;

UniqueFd OpenTerminal(const char* path) {
    return UniqueFd(open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
}

// What can be proven about the terminal an open descriptor is.
struct TerminalIdentity {
    bool terminal = false;
    bool known = false;        // the facts below hold
    bool controlling = false;  // the process's controlling terminal
    dev_t device = 0;          // the real device, when not controlling
};

// Devices that stand for another terminal and do not say which: the
// controlling terminal, the system console, the current virtual console,
// and the pseudo-terminal multiplexer.
bool StandsForAnother(dev_t device) {
    return device == makedev(5, 0) || device == makedev(5, 1) ||
           device == makedev(4, 0) || device == makedev(5, 2);
}

TerminalIdentity IdentityOf(int fd) {
    TerminalIdentity id;
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || !isatty(fd)) return id;
    id.terminal = true;
    if (st.st_rdev == makedev(5, 0)) {
        id.known = id.controlling = true;
        return id;
    }
    if (StandsForAnother(st.st_rdev)) return id;
    // The kernel answers the session only for the caller's own controlling
    // terminal; the device number of /dev/tty never shows that.
    pid_t session = 0;
    id.controlling = ioctl(fd, TIOCGSID, &session) == 0;
    id.device = st.st_rdev;
    id.known = true;
    return id;
}

// True only when `a` and `b` are shown to be different terminals (or one
// is no terminal at all).
bool ProvablyApart(int a, int b) {
    const TerminalIdentity ia = IdentityOf(a), ib = IdentityOf(b);
    if (!ia.terminal || !ib.terminal) return a != b;
    if (!ia.known || !ib.known) return false;
    if (ia.controlling || ib.controlling) return ia.controlling != ib.controlling;
    return ia.device != ib.device;
}

bool ApartFromStdio(int fd) { return ProvablyApart(fd, 0) && ProvablyApart(fd, 1); }

UniqueFd OpenConsoleApartFromStdio(const char* path) {
    UniqueFd fd = OpenTerminal(path);
    if (fd.Valid() && !ApartFromStdio(fd.Get())) fd.Reset();  // that is the caller's line
    return fd;
}

void TakeTerminal(UniqueFd fd) {
    if (!fd.Valid()) return;
    TermFd = InFd = OutFd = fd.Get();
    OwnTerm = std::move(fd);
}

void Choose(ConsoleChoice choice) {
    const bool callerOnStdio = choice == ConsoleChoice::ControllingTerminal;
    const char* named = std::getenv("NORVX_CONSOLE");
    if (named && *named) {
        if (std::strcmp(named, "none") == 0) return;
        // Not there, or the caller's own: the page lives in memory only.
        TakeTerminal(callerOnStdio ? OpenConsoleApartFromStdio(named) : OpenTerminal(named));
        return;
    }
    if (!callerOnStdio) {
        if (isatty(0) && isatty(1)) {
            TermFd = InFd = 0;
            OutFd = 1;
        }
        return;
    }
    TakeTerminal(OpenConsoleApartFromStdio("/dev/tty"));
}

void EnterRaw() {
    if (!HaveSaved || Raw) return;
    termios raw = Saved;
    ModesMakeRaw(raw);
    Raw = tcsetattr(TermFd, TCSANOW, &raw) == 0;
}

void LeaveRaw() {
    if (!Raw) return;
    tcsetattr(TermFd, TCSANOW, &Saved);
    Raw = false;
}

}  // namespace

void ConsoleOpen(ConsoleChoice choice) {
    if (Opened) return;
    Opened = true;
    Choose(choice);
    if (TermFd >= 0 && tcgetattr(TermFd, &Saved) == 0) {
        HaveSaved = true;
        ModesRemember(TermFd, Saved);
    }
    ModesSetConsoleOut(OutFd);
    ModesInstallHandlers();
    EnterRaw();
    ShownUnknown = true;
}

void ConsoleClose(bool keepCursor) {
    if (!Opened) return;
    if (OutFd >= 0 && Raw)
        ConsoleWrite(keepCursor ? "\x1b[0m\x1b[?25h" : "\x1b[0m\x1b[?25h\x1b[25;1H\r\n");
    LeaveRaw();
    if (HaveSaved) ModesForget(TermFd);
    ModesSetConsoleOut(-1);
    OwnTerm.Reset();
    TermFd = InFd = OutFd = -1;
    HaveSaved = Opened = false;
    ++InputGeneration;
}

bool ConsolePresent() { return OutFd >= 0; }

bool ConsoleTakeShownUnknown() {
    const bool unknown = ShownUnknown;
    ShownUnknown = false;
    return unknown;
}
int ConsoleOutputFd() { return OutFd; }
int ConsoleInputFd() { return InFd; }

size_t ConsoleReadBytes(char* buffer, size_t size) {
    if (InFd < 0 || std::exchange(Quiet, false)) return 0;
    pollfd p{InFd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return 0;
    if (!(p.revents & POLLIN)) {
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) ConsoleInputLost();
        return 0;
    }
    const ssize_t n = read(InFd, buffer, size);
    if (n > 0) return size_t(n);
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) ConsoleInputLost();
    return 0;
}

unsigned ConsoleInputGeneration() { return InputGeneration; }

void ConsoleNoteQuiet(bool quiet) { Quiet = quiet; }

void ConsoleInputLost() {
    InFd = -1;  // keep drawing while the output still works; only stop listening
}

void ConsoleSeparateFrom(int lineFd) {
    if (lineFd < 0 || TermFd < 0) return;
    if (ProvablyApart(lineFd, InFd) && ProvablyApart(lineFd, OutFd)) return;
    LeaveRaw();  // before the line saves the modes it gives back at the end
    if (HaveSaved) ModesForget(TermFd);
    ModesSetConsoleOut(-1);
    OwnTerm.Reset();
    TermFd = InFd = OutFd = -1;
    HaveSaved = false;
    ++InputGeneration;
}

void ConsoleWrite(std::string_view bytes) {
    if (OutFd < 0) return;
    const BlockedWriteWake wake(OutFd);
    size_t done = 0;
    int stalls = 0;
    while (OutFd >= 0 && done < bytes.size()) {
        ssize_t n = write(OutFd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += size_t(n);
            stalls = 0;
        } else if (n < 0 && errno == EINTR && stalls < 50) {
            ++stalls;  // woken in a blocked write
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && stalls < 50) {
            pollfd p{OutFd, POLLOUT, 0};
            poll(&p, 1, 100);
            ++stalls;  // a terminal stuck for 5 s gets the rest no more
        } else {
            if (n < 0 && errno == EIO) OutFd = -1;  // the terminal has gone
            return;
        }
    }
}

// Our own descriptor is non-blocking so that a stuck terminal cannot hang
// the door; a shell on it must get the ordinary blocking kind.
static void SetNonBlocking(bool on) {
    if (!OwnTerm.Valid() || TermFd < 0) return;
    int flags = fcntl(TermFd, F_GETFL);
    if (flags >= 0) fcntl(TermFd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
}

void ConsoleSuspend() {
    if (!Raw) return;
    ConsoleWrite("\x1b[0m\x1b[2J\x1b[H\x1b[?25h");
    LeaveRaw();
    SetNonBlocking(false);
}

void ConsoleResume() {
    SetNonBlocking(true);
    EnterRaw();
    ++InputGeneration;
    ShownUnknown = true;
}
