/*
 * Takes and releases the base's lock, trying once without waiting so that a free base costs no
 * signal handling. Only when another process holds it, and the caller allows a wait, does it
 * block, with an alarm to end the wait.
 */
#include "msgform/jam_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

volatile sig_atomic_t gLockTimedOut = 0;

void OnAlarm(int) { gLockTimedOut = 1; }

// A length of 0 would mean up to the end of the file, so the one byte is spelled out.
struct flock FirstByte(short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    return fl;
}

// F_SETLKW until it succeeds or SIGALRM (without SA_RESTART) cuts it short.
bool WaitForLock(int fd, int waitSeconds, std::string& error) {
    struct sigaction on {}, old {};
    on.sa_handler = OnAlarm;
    sigemptyset(&on.sa_mask);
    sigaction(SIGALRM, &on, &old);
    gLockTimedOut = 0;
    unsigned previous = alarm(unsigned(waitSeconds));
    struct flock fl = FirstByte(F_WRLCK);
    int result;
    // Another signal also ends the call with EINTR; the flag tells it from the alarm, and the wait
    // goes on.
    while ((result = fcntl(fd, F_SETLKW, &fl)) != 0 && errno == EINTR && !gLockTimedOut) {
    }
    int saved = errno;
    // Cancelled before the old handler is put back, so that this alarm cannot reach it.
    alarm(0);
    sigaction(SIGALRM, &old, nullptr);
    if (previous) alarm(previous);
    if (result == 0) return true;
    error = gLockTimedOut ? "the message base stayed locked by another program"
                          : std::string("cannot lock the message base: ") + std::strerror(saved);
    return false;
}

}  // namespace

bool LockJamBase(int fd, int waitSeconds, std::string& error) {
    struct flock fl = FirstByte(F_WRLCK);
    if (fcntl(fd, F_SETLK, &fl) == 0) return true;
    // Either value may mean that another process holds the lock; anything else is a real failure.
    if (errno != EACCES && errno != EAGAIN) {
        error = std::string("cannot lock the message base: ") + std::strerror(errno);
        return false;
    }
    if (waitSeconds <= 0) {
        error = "the message base is locked by another program";
        return false;
    }
    return WaitForLock(fd, waitSeconds, error);
}

void UnlockJamBase(int fd) {
    struct flock fl = FirstByte(F_UNLCK);
    fcntl(fd, F_SETLK, &fl);
}
