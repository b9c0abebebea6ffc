/*
 * Keeps the saved modes of a few terminals in a static table and puts them back when the program
 * exits or a signal ends it. The exit hook and the signal handler share one path, which resets the
 * console's look first and then restores each slot in use. That path can run inside a signal
 * handler, so it keeps to static data, write and tcsetattr. A hang-up while the carrier is watched
 * is only noted, and the program runs on.
 */
#include "platform/terminal_modes.h"

#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include "platform/serial.h"

namespace {

constexpr int Slots = 4;
struct Slot {
    volatile sig_atomic_t used = 0;
    int fd = -1;
    termios saved{};
};
Slot Remembered[Slots];
volatile sig_atomic_t ConsoleOut = -1;
bool Installed = false;
volatile sig_atomic_t HangupIgnored = 0;  // started under nohup

void RestoreAndReset() {
    int out = ConsoleOut;
    if (out >= 0) {
        // Colours off, cursor shown, then row 25 column 1 and a new line; the CR is explicit
        // because the terminal may still be raw here.
        static const char reset[] = "\x1b[0m\x1b[?25h\x1b[25;1H\r\n";
        ssize_t ignored = write(out, reset, sizeof reset - 1);
        (void)ignored;
    }
    ModesRestoreAll();
}

void OnExit() { RestoreAndReset(); }

void OnSignal(int sig) {
    if (sig == SIGHUP && SerialCarrierWatched()) {
        SerialNoteHangup();
        return;
    }
    if (sig == SIGHUP && HangupIgnored) return;
    RestoreAndReset();
    // The signal is blocked while its handler runs, so the raised one strikes on return, now with
    // the default action, and the parent sees a death by signal.
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

void ModesRemember(int fd, const termios& saved) {
    int freeSlot = -1;
    for (int i = 0; i < Slots; ++i) {
        if (Remembered[i].used && Remembered[i].fd == fd) freeSlot = i;
        else if (!Remembered[i].used && freeSlot < 0) freeSlot = i;
    }
    if (freeSlot < 0) return;
    Slot& slot = Remembered[freeSlot];
    // Cleared first and set last, so a signal in between skips the half-written slot.
    slot.used = 0;
    slot.fd = fd;
    slot.saved = saved;
    slot.used = 1;
}

void ModesForget(int fd) {
    for (Slot& slot : Remembered)
        if (slot.used && slot.fd == fd) slot.used = 0;
    if (ConsoleOut == fd) ConsoleOut = -1;
}

void ModesRestoreAll() {
    for (Slot& slot : Remembered)
        if (slot.used) tcsetattr(slot.fd, TCSANOW, &slot.saved);
}

void ModesSetConsoleOut(int fd) { ConsoleOut = fd; }

void ModesInstallHandlers() {
    if (Installed) return;
    Installed = true;
    std::atexit(OnExit);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a hang-up interrupts the wait
    for (int sig : {SIGTERM, SIGINT, SIGQUIT, SIGABRT, SIGHUP}) {
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_IGN) {
            if (sig != SIGHUP) continue;  // the host wants it ignored
            HangupIgnored = 1;            // but a hang-up of the line still counts
        }
        sigaction(sig, &action, nullptr);
    }
    // A crash is a way out too; a handler already there (a sanitizer's) stays.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        // With SA_SIGINFO set the handler is in sa_sigaction, so sa_handler alone proves nothing.
        if (old.sa_handler == SIG_DFL && !(old.sa_flags & SA_SIGINFO))
            sigaction(sig, &action, nullptr);
    }
}

void ModesMakeRaw(termios& t) {
    t.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~tcflag_t(OPOST);
    t.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
}
