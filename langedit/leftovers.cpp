/*
 * Keeps a small table of open files and unlinks those still in it when the program exits or a
 * signal ends it. Registering a file also installs the exit hook and the signal handlers, once per
 * run. The handlers pass the signal to whatever handled it before and clean up when that leaves
 * the signal pending. A file's descriptor is its key in the table, so it must stay open until the
 * file is released.
 */
#include "langedit/leftovers.h"

#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int Slots = 4;
struct Leftover {
    // -1 marks a free slot. The type lets a signal handler read and write it between any two steps
    // of the main program.
    volatile sig_atomic_t fd = -1;
    char path[PATH_MAX] = {};
};
Leftover Leftovers[Slots];

constexpr int EndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                                 SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ,
                                 SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL};
struct sigaction Previous[NSIG];
bool Installed = false;

// Async-signal-safe.
void RemoveLeftovers() {
    for (Leftover& slot : Leftovers) {
        const int fd = slot.fd;
        if (fd < 0) continue;
        struct stat held, named;
        // Device and inode must agree, so a file that has since taken the name is kept. lstat
        // looks at a link itself, not at its target.
        if (fstat(fd, &held) == 0 && lstat(slot.path, &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            unlink(slot.path);
        slot.fd = -1;
    }
}

// Does what was done before (the console's handler puts the terminal back
// and ends the program) and cleans up when that is the end: the signal
// then waits, blocked, for this handler to return.
void OnSignal(int sig, siginfo_t* info, void* context) {
    const struct sigaction& before = Previous[sig];
    if (before.sa_flags & SA_SIGINFO) {
        before.sa_sigaction(sig, info, context);
    } else if (before.sa_handler == SIG_DFL) {
        // The signal is blocked while its own handler runs, so the raised one stays pending;
        // sigpending sees it below, and it strikes when the handler returns.
        signal(sig, SIG_DFL);
        raise(sig);
    } else if (before.sa_handler != SIG_IGN) {
        before.sa_handler(sig);
    }
    sigset_t pending;
    if (sigpending(&pending) == 0 && sigismember(&pending, sig)) RemoveLeftovers();
}

void Install() {
    if (Installed) return;
    Installed = true;
    std::atexit(RemoveLeftovers);
    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (int sig : EndingSignals) {
        // The old action is stored before the new one is set, so OnSignal finds it from the first
        // signal on.
        sigaction(sig, nullptr, &Previous[sig]);
        if (!(Previous[sig].sa_flags & SA_SIGINFO) && Previous[sig].sa_handler == SIG_IGN)
            continue;   // the program goes on after it: nothing to clean up
        sigaction(sig, &action, nullptr);
    }
}

}  // namespace

void RemoveOnWayOut(const std::string& path, int fd) {
    Install();
    if (path.size() >= PATH_MAX) return;
    for (Leftover& slot : Leftovers) {
        if (slot.fd >= 0) continue;
        // The path goes in first: setting `fd` is what makes the slot count, and a signal may
        // arrive between the two.
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.fd = fd;
        return;
    }
}

void KeepOnWayOut(int fd) {
    // Call this before closing `fd`; the system may give the same number to another file
    // afterwards.
    for (Leftover& slot : Leftovers)
        if (slot.fd == fd) slot.fd = -1;
}
