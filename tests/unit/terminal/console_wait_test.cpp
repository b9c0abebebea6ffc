/*
 * Drives the sysop's console through a pseudo-terminal: the test types and reads the screen at the
 * master end while the program holds the slave. Typed bytes come back as keys from ConsoleReadKey,
 * and WaitForInput both waits for input and sends page changes to the terminal. Console, serial
 * line, page and environment are process-wide, so tests open and close them in order, and those
 * that end the process or change its session run in a child.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/runner.h"
#include "platform/serial.h"
#include "platform/sysop_console.h"
#include "terminal/console_keys.h"
#include "terminal/input_wait.h"
#include "terminal/key_decoder.h"
#include "terminal/local_screen.h"
#include "terminal/renderer.h"
#include "tests/fakes/pty_pair.h"
#include "tests/unit/platform/read_for.h"

namespace {

// The sysop's terminal is a pseudo-terminal named by NORVX_CONSOLE.
class SysopConsole : public ::testing::Test, protected PtyPair {
protected:
    // NORVX_CONSOLE must name the slave before ConsoleOpen looks for a terminal. With no caller's
    // line in use, only the console can wake the waits.
    void SetUp() override {
        ASSERT_TRUE(OpenPty());
        setenv("NORVX_CONSOLE", ttyname(slave), 1);
        SerialUse(MakeNoLine());
        ScreenReset();
        ConsoleOpen(ConsoleChoice::OwnTerminal);
        ASSERT_TRUE(ConsolePresent());
    }
    void TearDown() override {
        ConsoleClose();
        unsetenv("NORVX_CONSOLE");
        ClosePty();
    }
    // Reads before looking at the time, so a key already there is returned even with no time left.
    // It loops because a wait may wake for half a sequence, which gives no key yet. An empty
    // string means the time ran out.
    std::string NextKey(int waitMs = 1000) {
        int64_t end = MonotonicMs() + waitMs;
        for (;;) {
            std::string key = ConsoleReadKey();
            if (!key.empty() || MonotonicMs() >= end) return key;
            WaitForInput(int(end - MonotonicMs()));
        }
    }
};

TEST_F(SysopConsole, KeysAreDecoded) {
    // 1+3+6 bytes. Special keys come as NUL and a scan code: H is cursor up, s is Ctrl-Left. The
    // expected strings need their length given, or they would end at the NUL.
    ASSERT_EQ(write(master, "a\x1b[A\x1b[1;5D", 10), 10);
    EXPECT_EQ(NextKey(), "a");
    EXPECT_EQ(NextKey(), std::string("\0H", 2));
    EXPECT_EQ(NextKey(), std::string("\0s", 2));
    EXPECT_EQ(ConsoleReadKey(), "");
}

TEST_F(SysopConsole, LoneEscapeBecomesTheEscapeKeyAfterItsWait) {
    ASSERT_EQ(write(master, "\x1b", 1), 1);
    // An Escape alone could be the start of a sequence, so it becomes a key only after a time
    // without more bytes. NextKey keeps waiting through that.
    EXPECT_EQ(NextKey(), "\x1b");
}

TEST_F(SysopConsole, InjectedKeysComeFirst) {
    // Three bytes but two keys: 'z', then the pair NUL and D, which must not be split.
    ConsoleInjectKeys(std::string("z\0D", 3));
    ASSERT_EQ(write(master, "q", 1), 1);
    EXPECT_TRUE(WaitForInput(5000));
    EXPECT_EQ(ConsoleReadKey(), "z");
    EXPECT_EQ(ConsoleReadKey(), std::string("\0D", 2));
    EXPECT_EQ(NextKey(), "q");
}

// What the sysop typed before a shell does not run on into what he types
// after it: half a sequence is dropped, not finished by the next key.
TEST_F(SysopConsole, HalfASequenceBeforeAShellIsDroppedAfterIt) {
    ASSERT_EQ(write(master, "\x1b[1;", 4), 4);
    EXPECT_TRUE(ConsoleKeyWaiting());  // read, and waiting for its end
    ConsoleSuspend();
    ConsoleResume();
    // Joined to the half sequence from before, these bytes would make "\x1b[1;5D", one Ctrl-Left.
    // As that half is dropped, they are two plain keys.
    ASSERT_EQ(write(master, "5D", 2), 2);
    EXPECT_EQ(NextKey(), "5");
    EXPECT_EQ(NextKey(), "D");
}

TEST_F(SysopConsole, TerminalIsRawWhileOpenAndGivenBackAtClose) {
    termios now{};
    tcgetattr(slave, &now);
    // Without ISIG the terminal makes no signal of Ctrl-C but hands it over as a byte. Without
    // ICANON keys arrive at once instead of line by line.
    EXPECT_FALSE(now.c_lflag & (ECHO | ICANON | ISIG));
    ConsoleSuspend();
    tcgetattr(slave, &now);
    EXPECT_EQ(now.c_lflag, before.c_lflag) << "the shell gets the normal modes";
    ConsoleResume();
    tcgetattr(slave, &now);
    EXPECT_FALSE(now.c_lflag & ECHO);
    ConsoleClose();
    tcgetattr(slave, &now);
    // Closing after a suspend and resume must still restore the modes from before the first open,
    // not the raw ones set in between.
    EXPECT_EQ(now.c_lflag, before.c_lflag);
    EXPECT_EQ(now.c_iflag, before.c_iflag);
    EXPECT_EQ(now.c_oflag, before.c_oflag);
}

TEST_F(SysopConsole, WaitFlushesThePageAndThenOnlyChanges) {
    ScreenConsoleWrite("\x1b[1;33;44mHello");
    WaitForInput(0);
    std::string first = ReadFor(master, 200);
    EXPECT_NE(first.find("\x1b[2J"), std::string::npos) << "first flush draws it all";
    // Attribute 0x1E goes out as 93, bright yellow, with a reset in front, so a run of text does
    // not depend on the colour sent before it.
    EXPECT_NE(first.find("\x1b[0;93;44mHello"), std::string::npos);

    WaitForInput(0);
    EXPECT_EQ(ReadFor(master, 50), "") << "nothing changed, nothing sent";

    ScreenConsoleWrite("\x1b[3;1H\xdb");
    WaitForInput(0);
    std::string second = ReadFor(master, 200);
    // Only the changed cell is sent, with its position and full colour, and byte 0xDB becomes
    // U+2588 for the terminal.
    EXPECT_NE(second.find("\x1b[3;1H\x1b[0;93;44m\u2588"), std::string::npos) << second;
    EXPECT_EQ(second.find("Hello"), std::string::npos);
}

// What the terminal shows after a shell or a reopening is unknown: the next
// flush draws the whole page, not only what changed.
TEST_F(SysopConsole, TerminalGivenBackOrReopenedIsDrawnWhole) {
    ScreenConsoleWrite("Hello");
    RenderFlush();
    ReadFor(master, 200);
    ConsoleSuspend();
    ConsoleResume();
    // Takes away whatever the resume itself sent, so that the clear found below comes from
    // RenderFlush.
    ReadFor(master, 100);
    RenderFlush();
    const std::string resumed = ReadFor(master, 200);
    EXPECT_NE(resumed.find("\x1b[2J"), std::string::npos) << resumed;
    EXPECT_NE(resumed.find("Hello"), std::string::npos) << resumed;

    ConsoleClose(true);
    ConsoleOpen(ConsoleChoice::OwnTerminal);
    ReadFor(master, 100);
    RenderFlush();
    const std::string reopened = ReadFor(master, 200);
    EXPECT_NE(reopened.find("\x1b[2J"), std::string::npos) << reopened;
    EXPECT_NE(reopened.find("Hello"), std::string::npos) << reopened;
}

TEST_F(SysopConsole, BellSoundsOnTheSysopTerminalOnce) {
    // Sends the first full page and reads it away, so the bell is all that is left to see.
    WaitForInput(0);
    ReadFor(master, 100);
    ScreenConsoleWrite("\a");
    WaitForInput(0);
    EXPECT_EQ(ReadFor(master, 100), "\a");
    WaitForInput(0);
    EXPECT_EQ(ReadFor(master, 50), "");
}

TEST_F(SysopConsole, WaitTimesOutWithoutInput) {
    int64_t start = MonotonicMs();
    EXPECT_FALSE(WaitForInput(60));
    // Five milliseconds of slack for the rounding of timers.
    EXPECT_GE(MonotonicMs() - start, 55) << "it waited instead of returning at once";
}

// A remote session's loop reads only the caller's line: a sysop's key that
// nobody reads must wake the wait once, not turn it into a busy loop.
TEST_F(SysopConsole, UnreadKeysWakeTheWaitOnce) {
    ASSERT_EQ(write(master, "k\x1b", 2), 2);
    EXPECT_TRUE(WaitForInput(1000));
    int wakes = 0;
    // The key stays unread all this time. A wait that simply polled the terminal would return at
    // once in all five rounds.
    for (int i = 0; i < 5; ++i) wakes += WaitForInput(100) ? 1 : 0;
    EXPECT_LE(wakes, 2) << "the key and then the Escape, each once";
    EXPECT_FALSE(WaitForInput(60));
    EXPECT_EQ(ConsoleReadKey(), "k");
    EXPECT_EQ(ConsoleReadKey(), "\x1b");
    EXPECT_EQ(ConsoleReadKey(), "");
}

TEST_F(SysopConsole, HungUpTerminalIsNoLongerListenedTo) {
    close(master);
    // Marks the end as closed, so that it is not closed a second time at the end of the test.
    master = -1;
    int wakes = 0;
    // A hung-up terminal stays ready in poll for good, so unless it is dropped from the wait each
    // round would return at once.
    for (int i = 0; i < 3; ++i) wakes += WaitForInput(50) ? 1 : 0;
    EXPECT_LE(wakes, 1) << "a dead terminal must not wake every wait";
    EXPECT_EQ(ConsoleReadKey(), "");
    ScreenConsoleWrite("still drawn in memory");
    WaitForInput(0);
    EXPECT_EQ(ScreenGetCell(1, 1).ch, 's');
}

TEST(Console, NoneMeansThePageLivesInMemoryOnly) {
    setenv("NORVX_CONSOLE", "none", 1);
    ConsoleOpen(ConsoleChoice::OwnTerminal);
    EXPECT_FALSE(ConsolePresent());
    EXPECT_EQ(ConsoleInputFd(), -1);
    EXPECT_EQ(ConsoleReadKey(), "");
    // Injected keys need no terminal: they wake the wait and are read as usual.
    ConsoleInjectKeys("k");
    EXPECT_TRUE(WaitForInput(1000));
    EXPECT_EQ(ConsoleReadKey(), "k");
    ConsoleClose();
    unsetenv("NORVX_CONSOLE");
}

TEST(Clock, TicksRunAtTheBiosRate) {
    uint32_t t0 = ClockTicks();
    SleepMilliseconds(220);
    uint32_t elapsed = ClockTicks() - t0;
    // The BIOS clock runs at about 18.2 ticks a second, and 0.22 s × 18.2 is 4.0. Three is
    // accepted because the sleep may start partway through a tick, and the high upper bound leaves
    // room for a busy machine.
    EXPECT_GE(elapsed, 3u);  // 0.22 s is four ticks
    EXPECT_LE(elapsed, 40u);
    ClockTime now = ClockNow();
    EXPECT_GE(now.year, 2000);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12);
}

}  // namespace

namespace {

TEST_F(SysopConsole, ShellRunsOnTheSysopTerminalInItsNormalMode) {
    char tmpl[] = "/tmp/norvx-shell-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::string shell = dir + "/shell";
    {
        FILE* f = fopen(shell.c_str(), "w");
        // Prints each terminal setting on its own line and keeps exact matches only. A mode that
        // is off is shown as "-echo", which -x rejects, so finding the words proves the modes are
        // on. The exit code 5 shows that the shell's status comes back.
        fputs("#!/bin/sh\nstty -a | tr ' ' '\\n' | grep -x -e echo -e icanon\nexit 5\n", f);
        // Writes the buffered text to disk before the script is run.
        fclose(f);
    }
    chmod(shell.c_str(), 0755);
    const char* oldShell = getenv("SHELL");
    std::string saved = oldShell ? oldShell : "";
    setenv("SHELL", shell.c_str(), 1);
    ScreenConsoleWrite("page");
    WaitForInput(0);
    // Reads the page away, so that what follows is the shell's output.
    ReadFor(master, 100);

    int status = RunSysopShell();
    std::string shown = ReadFor(master, 300);

    setenv("SHELL", saved.c_str(), 1);
    std::system(("rm -rf '" + dir + "'").c_str());
    EXPECT_EQ(status, 5);
    EXPECT_NE(shown.find("echo"), std::string::npos) << shown;
    EXPECT_NE(shown.find("icanon"), std::string::npos) << shown;
    termios now{};
    tcgetattr(slave, &now);
    EXPECT_FALSE(now.c_lflag & ECHO) << "raw again after the shell";
    WaitForInput(0);
    EXPECT_NE(ReadFor(master, 200).find("page"), std::string::npos) << "the page is drawn again";
}

// A terminating signal or a crash gives the sysop's terminal its modes back.
TEST_F(SysopConsole, AnEndBySignalRestoresTheTerminal) {
    // The console has to be opened by the process that dies, as its modes are what the signal must
    // undo. They belong to the terminal and outlast the child, so the parent can check them
    // through its own slave descriptor.
    ConsoleClose();  // reopened in each child
    for (int sig : {SIGTERM, SIGILL}) {
        SCOPED_TRACE(strsignal(sig));
        // The _exit(0) is reached only if the signal did not end the child, and then the expected
        // kill is missing and the test fails.
        EXPECT_EXIT(
            {
                ConsoleOpen(ConsoleChoice::OwnTerminal);
                raise(sig);
                _exit(0);
            },
            ::testing::KilledBySignal(sig), "");
        termios now{};
        tcgetattr(slave, &now);
        EXPECT_EQ(now.c_lflag, before.c_lflag);
        EXPECT_EQ(now.c_iflag, before.c_iflag);
    }
}

// A hang-up signal while the carrier is watched is carrier loss: the event
// is raised, the wait wakes, and the program goes on to its orderly end.
TEST(Hangup, SighupIsCarrierLossWhileWatched) {
    // One end of a socket pair becomes standard input and output, and the other stays open in the
    // child, so the socket itself shows no hang-up and only the signal can report one. Exit code 7
    // stands for all five conditions, and any that fails gives 1.
    EXPECT_EXIT(
        {
            int sv[2];
            socketpair(AF_UNIX, SOCK_STREAM, 0, sv);
            dup2(sv[0], 0);
            dup2(sv[0], 1);
            bool opened = SerialOpen(1, 0, true) == FossilPresent;
            SerialCarrierWatch(true);
            bool lostBefore = SerialCarrierLost();
            // SIGHUP arrives while the wait blocks.
            pid_t parent = getpid();
            if (fork() == 0) {
                // Time for the parent to get into its wait, so that the signal meets a blocked
                // wait and not one still to come.
                usleep(50000);
                kill(parent, SIGHUP);
                _exit(0);
            }
            bool woke = WaitForInput(5000);
            bool event = SerialTakeCarrierEvent();
            bool lostAfter = SerialCarrierLost();
            _exit(opened && !lostBefore && woke && event && lostAfter ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "");
}

}  // namespace

namespace {

// A port or standard input mapped onto the sysop's own terminal would hand
// the caller the sysop's keys: the console gives way to the line.
TEST_F(SysopConsole, CallersLineOnTheSysopTerminalTakesItOver) {
    // Maps port 4 onto the very terminal the console already has open.
    setenv("NORVX_COM4", ttyname(slave), 1);
    ASSERT_EQ(SerialOpen(4, 0, false), FossilPresent);
    ASSERT_EQ(write(master, "\x1b[15~", 5), 5);
    std::string line;
    // The five bytes of an F5 key may come in over several waits. Each round reads until
    // SerialReadChar gives 0, and ten rounds bound the loop.
    for (int i = 0; i < 10 && line.size() < 5 && WaitForInput(1000); ++i)
        for (int c = SerialReadChar(); c != 0; c = SerialReadChar()) line += char(c);
    bool present = ConsolePresent();
    std::string key = ConsoleReadKey();
    SerialClose();
    ConsoleClose();
    unsetenv("NORVX_COM4");
    termios after{};
    tcgetattr(slave, &after);
    EXPECT_FALSE(present) << "no page drawn on the caller's screen";
    EXPECT_EQ(key, "") << "no sysop's F5 from the caller";
    EXPECT_EQ(line, "\x1b[15~") << "the caller's bytes stay his";
    // The line took over a terminal the console had already made raw. After both are closed it
    // must have its first modes back, not the raw ones the line found.
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
}

TEST_F(SysopConsole, StandardInputOnTheSysopTerminalTakesItOver) {
    // Text still buffered would otherwise be written to the pseudo-terminal once descriptor 1
    // points there.
    fflush(stdout);
    int savedIn = dup(0), savedOut = dup(1);
    dup2(slave, 0);
    dup2(slave, 1);
    int answer = SerialOpen(1, 0, true);
    bool present = ConsolePresent();
    SerialClose();
    ConsoleClose();
    // Standard input and output are put back before the checks, so that failure messages reach the
    // real output.
    dup2(savedIn, 0);
    dup2(savedOut, 1);
    close(savedIn);
    close(savedOut);
    termios after{};
    tcgetattr(slave, &after);
    EXPECT_EQ(answer, FossilPresent);
    EXPECT_FALSE(present);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
}

}  // namespace

namespace {

// In a child made like a host's door (its own session, one pseudo-terminal
// as stdio and controlling terminal), whether a console opens with
// NORVX_CONSOLE set to `named` ("" for unset; "own" for the caller's pty).
bool ConsoleUnderAHost(const std::string& named) {
    int master = -1, slave = -1;
    // Codes 2 and 3 are neither of the answers 0 and 1, so a failed setup cannot pass for a
    // result.
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) _exit(2);
    // setsid leaves the old controlling terminal behind, and only a session leader without one can
    // take the slave as its new one, so this order is needed.
    if (setsid() < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(3);
    dup2(slave, 0);
    dup2(slave, 1);
    if (named.empty()) unsetenv("NORVX_CONSOLE");
    else setenv("NORVX_CONSOLE", named == "own" ? ttyname(slave) : named.c_str(), 1);
    ConsoleOpen(ConsoleChoice::ControllingTerminal);
    return ConsolePresent();
}

}  // namespace

// The empty name, /dev/tty, /dev/stdin and the pty's own name all lead to the terminal the caller
// sits at, so no console may open. The one accepted name is a second pseudo-terminal, made by the
// parent and kept open until every child is done.
TEST(ConsoleUnderAHost, NeverTheCallersOwnTerminal) {
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const std::string other = ttyname(slave);
    struct Case {
        std::string named;
        bool present;
    } cases[] = {{"", false}, {"/dev/tty", false}, {"own", false},
                 {"/dev/stdin", false}, {other, true}};
    for (const Case& c : cases) {
        // Each case runs in its own child, because it gives up its session and replaces its
        // standard input and output. Exit code 1 means a console opened, 0 that none did.
        EXPECT_EXIT(_exit(ConsoleUnderAHost(c.named) ? 1 : 0),
                    ::testing::ExitedWithCode(c.present ? 1 : 0), "")
            << "NORVX_CONSOLE=" << c.named;
    }
    close(master);
    close(slave);
}
