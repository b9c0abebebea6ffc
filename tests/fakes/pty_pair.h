// A pseudo-terminal pair for a test: both ends closed on exec (a program a
// test starts holds neither), and the modes the slave had before the test.
#pragma once
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

struct PtyPair {
    int master = -1, slave = -1;
    termios before{};

    bool OpenPty() {
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return false;
        fcntl(master, F_SETFD, FD_CLOEXEC);
        fcntl(slave, F_SETFD, FD_CLOEXEC);
        tcgetattr(slave, &before);
        return true;
    }
    void ClosePty() {
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
        master = slave = -1;
    }
};
