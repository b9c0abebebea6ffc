/*
 * Runs the serial line against real kernel objects: a pseudo-terminal reached through a port
 * variable, and sockets, pipes or a terminal placed on descriptors 0 and 1. The tests act as the
 * caller on the far end and compare what arrives there with what the Serial calls report. The
 * current line, the carrier watch and the pending carrier event are shared by the whole process,
 * so both fixtures reset the watch and the event before a test and close the line after it. A test
 * has to open a line before it sends or reads, and has to turn the watch on before the loss it
 * wants to see as an event.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/serial.h"
#include "terminal/input_wait.h"
#include "tests/fakes/pty_pair.h"
#include "read_for.h"
#include "tcp_pair.h"

namespace {

// Gathers what the line delivers until it falls quiet. The loop ends when the wait brings nothing,
// when a read gives 0 with nothing left, or after 100 rounds, so at most 100 characters come back
// and a line that keeps waking the wait cannot hang the test.
std::string Drain() {
    std::string got;
    for (int i = 0; i < 100 && WaitForInput(1000); ++i) {
        int c = SerialReadChar();
        if (c == 0) {
            // A 0 alone does not prove that the line is empty, so both the line's own buffer and
            // the device are asked before giving up. If either still holds bytes the loop goes on,
            // and the 0 itself is not added to the result.
            if (SerialLine().Buffered() == 0 && SerialCountWaiting() == 0) break;
            continue;
        }
        got += char(c);
    }
    return got;
}

// Port 3 on the slave side of a pseudo-terminal, with the test holding the master as the caller.
// The modes the terminal had before the line was opened are in `before`, which the closing tests
// compare with.
class DeviceLine : public ::testing::Test, protected PtyPair {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenPty());
        // The port's device is looked up through this variable, so it has to be set before
        // SerialOpen.
        setenv("NORVX_COM3", ttyname(slave), 1);
        // Watch and event outlive a single test. Taking the event here throws away one that an
        // earlier test may have left.
        SerialCarrierWatch(false);
        SerialTakeCarrierEvent();
        ASSERT_EQ(SerialOpen(3, 0, false), FossilPresent);
    }
    void TearDown() override {
        SerialCarrierWatch(false);
        // The line gives the terminal its modes back on closing, so it is closed while the pair
        // still exists.
        SerialClose();
        ClosePty();
        unsetenv("NORVX_COM3");
    }
    void HangUp() {
        // Closing the master hangs up the slave side, as a caller who drops the connection would.
        // The -1 marks the descriptor as gone, since its number may soon belong to another file.
        close(master);
        master = -1;
    }
};

TEST_F(DeviceLine, ReadsWhatTheCallerTypesWithoutWaiting) {
    EXPECT_EQ(SerialReadChar(), 0) << "nothing typed yet";
    ASSERT_EQ(write(master, "hi\r*", 4), 4);
    EXPECT_EQ(Drain(), "hi\r*");
    EXPECT_EQ(SerialReadChar(), 0);
    EXPECT_FALSE(SerialCarrierLost());
}

TEST_F(DeviceLine, SendsBytesUnchangedAndInRawMode) {
    SerialSendText("line\n\xc9\xcd\xbb");
    // Eight bytes are five for "line\n" and three high ones. Output processing in the terminal
    // would turn the newline into two bytes and make it nine.
    EXPECT_EQ(ReadFor(master, 1000, 8), "line\n\xc9\xcd\xbb") << "no CR added, no UTF-8";
    ASSERT_EQ(write(master, "x", 1), 1);
    // Nothing was sent after the text already read, so any byte on the master now could only be
    // the terminal's echo of the "x".
    EXPECT_EQ(ReadFor(master, 100), "") << "no echo to the caller";
    termios now{};
    // Modes belong to the terminal and not to a descriptor, so the test's own slave descriptor
    // shows what the line has set through its own.
    tcgetattr(slave, &now);
    EXPECT_FALSE(now.c_lflag & (ECHO | ICANON));
    EXPECT_TRUE(now.c_cflag & CRTSCTS);
    EXPECT_TRUE(now.c_iflag & IXON);
}

TEST_F(DeviceLine, LongTextIsSentWhole) {
    std::string text;
    // The letters repeat every 26 bytes (byte 26 is 'a' again), so a lost or doubled piece nearly
    // always shifts the pattern and fails the comparison, even if the length were right.
    for (int i = 0; i < 20000; ++i) text += char('a' + i % 26);
    std::string got;
    // The pseudo-terminal holds only a few kilobytes: the send has to wait.
    pid_t reader = fork();
    // The reader has to be another process: this one is held inside the send until somebody
    // empties the terminal. The child leaves with _exit so that it runs neither the fixture's
    // teardown nor the rest of the tests.
    if (reader == 0) {
        std::string all = ReadFor(master, 2000, text.size());
        _exit(all == text ? 0 : 1);
    }
    SerialSendText(text);
    int status = 0;
    waitpid(reader, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(SerialCarrierLost());
}

TEST_F(DeviceLine, DiscardInputDropsWhatIsWaiting) {
    ASSERT_EQ(write(master, "junk", 4), 4);
    // Without this wait the discard could run before the bytes have arrived, and they would then
    // turn up in the checks below.
    ASSERT_TRUE(WaitForInput(1000));
    SerialDiscardInput();
    EXPECT_EQ(SerialReadChar(), 0);
    EXPECT_EQ(SerialCountWaiting(), 0);
}

TEST_F(DeviceLine, CarrierIsLostWhenTheOtherSideCloses) {
    SerialCarrierWatch(true);
    EXPECT_FALSE(SerialCarrierLost());
    HangUp();
    EXPECT_TRUE(SerialCarrierLost());
    // The wait reports input although no byte is there; the read that follows gives 0 and does not
    // block.
    EXPECT_TRUE(WaitForInput(1000)) << "a hang-up wakes the wait";
    EXPECT_EQ(SerialReadChar(), 0);
}

TEST_F(DeviceLine, SendAfterHangUpRaisesTheEventExactlyOnce) {
    SerialCarrierWatch(true);
    EXPECT_FALSE(SerialTakeCarrierEvent());
    HangUp();
    SerialSendText("are you there?");
    EXPECT_TRUE(SerialTakeCarrierEvent());
    // Taking the event also clears it, so the second call finds none. The send and the count below
    // meet the same dead line again and must not raise it anew.
    EXPECT_FALSE(SerialTakeCarrierEvent());
    SerialSendText("again");
    SerialCountWaiting();
    EXPECT_FALSE(SerialTakeCarrierEvent());
}

TEST_F(DeviceLine, NoEventWhileTheWatchIsOff) {
    HangUp();
    SerialSendText("bye");
    // The loss was met by the send while the watch was off. Turning the watch on afterwards must
    // not bring it up as an event.
    SerialCarrierWatch(true);
    EXPECT_FALSE(SerialTakeCarrierEvent());
}

TEST_F(DeviceLine, ReopenAfterCloseWorksAgain) {
    // Closes and opens the line object itself, without SerialClose and SerialOpen, so the same
    // object has to work a second time.
    SerialLine().Close();
    EXPECT_EQ(SerialLine().Open(3, 0), FossilPresent);
    ASSERT_EQ(write(master, "r", 1), 1);
    EXPECT_EQ(Drain(), "r");
    SerialSendText("s");
    EXPECT_EQ(ReadFor(master, 1000, 1), "s");
}

// Asks without waiting whether the slave side has no open descriptor left, which the master sees
// as POLLHUP. The kernel reports that flag even though only POLLIN is asked for.
bool MasterSeesHangUp(int master) {
    pollfd p{master, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & POLLHUP);
}

// The idle line's re-open closes and opens the port: when the door holds
// the only descriptor of the device, the caller must not be hung up meanwhile.
TEST_F(DeviceLine, ReopenKeepsTheDeviceOpenInBetween) {
    // The fixture's own slave descriptor would keep the device open and hide a hang-up, so it goes
    // first. The check below proves that the line alone now holds the device.
    close(slave);
    slave = -1;
    ASSERT_FALSE(MasterSeesHangUp(master));
    SerialLine().Close();
    // Sampled between the close and the open, because an open slave takes the hang-up state away
    // again and a later look would miss it.
    bool hungUpWhileClosed = MasterSeesHangUp(master);
    EXPECT_EQ(SerialLine().Open(3, 0), FossilPresent);
    bool hungUpAfter = MasterSeesHangUp(master);
    SerialSendText("s");
    EXPECT_EQ(ReadFor(master, 1000, 1), "s");
    // Unlike the line's own Close above, this one ends the session and must let go of the device.
    SerialClose();
    EXPECT_FALSE(hungUpWhileClosed);
    EXPECT_FALSE(hungUpAfter);
    EXPECT_TRUE(MasterSeesHangUp(master)) << "the door's end lets the device go";
}

// Between the idle line's close and its open the caller keeps typing: the
// host's modes would echo him, eat his Enter and make Ctrl-C a signal.
TEST_F(DeviceLine, LineStaysRawFromCloseToTheReopen) {
    const tcflag_t cooked = ECHO | ICANON | ISIG | IEXTEN;
    SerialLine().Close();
    termios between{};
    tcgetattr(slave, &between);
    EXPECT_EQ(between.c_lflag & cooked, 0u);
    EXPECT_EQ(between.c_iflag & ICRNL, 0u);
    // Typed while the line is closed. With ICRNL the carriage return would arrive as a newline,
    // and with ISIG the byte 3 would become a signal and never be read.
    ASSERT_EQ(write(master, "\r\x03", 2), 2);
    EXPECT_EQ(ReadFor(master, 100), "") << "nothing echoed";
    ASSERT_EQ(SerialLine().Open(3, 0), FossilPresent);
    EXPECT_EQ(Drain(), "\r\x03") << "typed meanwhile, unchanged";
    SerialClose();
    termios after{};
    tcgetattr(slave, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << "the host's modes back at the end";
    EXPECT_EQ(after.c_iflag, before.c_iflag);
}

TEST_F(DeviceLine, CloseGivesTheTerminalItsModesBack) {
    SerialClose();
    termios after{};
    tcgetattr(slave, &after);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
}

TEST(SerialPorts, DeviceNames) {
    // A variable set in the environment of the test run would replace the default name. Without
    // one, the port number less one gives the device: 1 is ttyS0 and 15 is ttyS14.
    unsetenv("NORVX_COM1");
    EXPECT_EQ(SerialDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(SerialDevicePath(15), "/dev/ttyS14");
    setenv("NORVX_COM12", "/dev/ttyUSB0", 1);
    EXPECT_EQ(SerialDevicePath(12), "/dev/ttyUSB0");
    unsetenv("NORVX_COM12");
}

TEST(SerialPorts, MissingDeviceIsNoUsableLine) {
    setenv("NORVX_COM2", "/nonexistent/tty", 1);
    EXPECT_NE(SerialOpen(2, 0, false), FossilPresent);
    EXPECT_TRUE(SerialCarrierLost()) << "a session must not go on talking to nothing";
    SerialClose();
    unsetenv("NORVX_COM2");
    // Port 16 is refused as well, with no device name set for it here.
    EXPECT_NE(SerialOpen(16, 0, false), FossilPresent);
    SerialClose();
}

TEST(SerialPorts, NoLineSendsNothingAndNeverLosesCarrier) {
    // Puts a line without any device in place. Even with the watch on it has no carrier to lose,
    // in contrast to the failed open above, which counts as lost.
    SerialUse(MakeNoLine());
    SerialCarrierWatch(true);
    SerialSendText("nobody");
    EXPECT_EQ(SerialCountWaiting(), 0);
    EXPECT_EQ(SerialReadChar(), 0);
    EXPECT_FALSE(SerialCarrierLost());
    EXPECT_FALSE(SerialTakeCarrierEvent());
    SerialCarrierWatch(false);
}

// FOSSIL mode works on the process's own standard input and output: the
// test puts one end of a socket pair or pipes there for a moment.
class StdioLine : public ::testing::Test {
protected:
    // Copies of the runner's own input and output, held so that TearDown can put them back after a
    // test has replaced descriptors 0 and 1.
    int savedIn = -1, savedOut = -1;
    void SetUp() override {
        fflush(stdout);  // nothing of the test's own output may go down the line
        savedIn = dup(0);
        savedOut = dup(1);
        SerialCarrierWatch(false);
        SerialTakeCarrierEvent();
    }
    void TearDown() override {
        SerialCarrierWatch(false);
        // The line works on descriptors 0 and 1, so it is closed while they are still the test's
        // ends. After the dup2 calls the closing would act on the runner's own input and output.
        SerialClose();
        dup2(savedIn, 0);
        dup2(savedOut, 1);
        close(savedIn);
        close(savedOut);
    }
    // dup2 closes whatever was there before and makes independent copies, so a test can close its
    // original descriptor right afterwards.
    void Put(int in, int out) {
        dup2(in, 0);
        dup2(out, 1);
    }
};

TEST_F(StdioLine, SocketReadSendAndEndOfFile) {
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
    Put(sv[0], sv[0]);
    close(sv[0]);
    // Most answers are kept in variables and judged at the end: stdout is the line here, and a
    // failure message printed in between would mix with the bytes read from the other end.
    int answer = SerialOpen(1, 0, true);
    SerialCarrierWatch(true);
    ASSERT_EQ(write(sv[1], "ok", 2), 2);
    std::string got = Drain();
    SerialSendText("hello\r\n");
    std::string sent = ReadFor(sv[1], 1000, 7);
    bool lostBefore = SerialCarrierLost();
    close(sv[1]);
    WaitForInput(1000);
    // Reading lets the line meet the end of file before the carrier is asked for again.
    SerialReadChar();
    bool lostAfter = SerialCarrierLost();
    SerialSendText("gone");
    bool event = SerialTakeCarrierEvent();
    EXPECT_EQ(answer, FossilPresent);
    EXPECT_EQ(got, "ok");
    EXPECT_EQ(sent, "hello\r\n");
    EXPECT_FALSE(lostBefore);
    EXPECT_TRUE(lostAfter);
    EXPECT_TRUE(event) << "a send on a broken connection raises the event";
}

// A TCP peer's end of file shows no POLLHUP: discarding what waits (the
// error screen's wait does) finds it, or that wait would spin.
TEST_F(StdioLine, TcpEndOfFileFoundWhileDiscarding) {
    TcpPair tcp;
    // A failed ASSERT inside the helper only leaves the helper, so the wrapper is needed to stop
    // this test too.
    ASSERT_NO_FATAL_FAILURE(ConnectTcpPair(tcp, false));
    const int host = tcp.host, peer = tcp.caller;
    Put(host, host);
    close(host);
    const int answer = SerialOpen(1, 0, true);
    close(peer);
    // Gives the closing of the peer time to reach the host's end, so that the discard has an end
    // of file to find.
    usleep(20000);
    const bool lostBefore = SerialCarrierLost();
    SerialDiscardInput();
    const bool lostAfter = SerialCarrierLost();
    EXPECT_EQ(answer, FossilPresent);
    EXPECT_FALSE(lostBefore) << "nothing has read the end of file yet";
    EXPECT_TRUE(lostAfter);
}

TEST_F(StdioLine, DroppingDtrShutsASocketDown) {
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
    Put(sv[0], sv[0]);
    close(sv[0]);
    SerialOpen(1, 0, true);
    SerialSetDtr(0);
    // Raising DTR again must not revive the connection: the text sent next may not reach the
    // caller.
    SerialSetDtr(1);
    SerialSendText("ATH1\r\n");
    std::string rest = ReadFor(sv[1], 1000);
    char c;
    // ReadFor gives an empty string for silence as well as for the end. Only a read that returns 0
    // proves that the connection was shut down.
    ssize_t n = read(sv[1], &c, 1);
    close(sv[1]);
    EXPECT_EQ(rest, "") << "nothing after the hang-up";
    EXPECT_EQ(n, 0) << "the caller's side sees the end";
}

TEST_F(StdioLine, PipesEndOfFileAndBrokenPipe) {
    int toDoor[2], fromDoor[2];
    ASSERT_EQ(pipe2(toDoor, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(fromDoor, O_CLOEXEC), 0);
    Put(toDoor[0], fromDoor[1]);
    close(toDoor[0]);
    close(fromDoor[1]);
    int answer = SerialOpen(1, 0, true);
    SerialCarrierWatch(true);
    close(fromDoor[0]);  // the caller stops listening: EPIPE, not SIGPIPE
    SerialSendText("into the void");
    bool event = SerialTakeCarrierEvent();
    bool lost = SerialCarrierLost();
    // The input side stays open until the answers are taken, so the loss can only have come from
    // the failed send and not from an end of file on input.
    close(toDoor[1]);
    EXPECT_EQ(answer, FossilPresent);
    EXPECT_TRUE(event);
    EXPECT_TRUE(lost);
}

TEST_F(StdioLine, ClosedOutputIsNoUsableLine) {
    int devnull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    Put(devnull, devnull);  // stdout opened read-only: cannot send
    close(devnull);
    int answer = SerialOpen(1, 0, true);
    EXPECT_NE(answer, FossilPresent);
}

}  // namespace

namespace {

TEST_F(StdioLine, TerminalIsRawAndGivenBackAsItWas) {
    int master, slave;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before{};
    tcgetattr(slave, &before);
    Put(slave, slave);
    int answer = SerialOpen(1, 0, true);
    termios during{};
    tcgetattr(slave, &during);
    ASSERT_EQ(write(master, "k", 1), 1);
    std::string echoed = ReadFor(master, 100);
    SerialSendText("a\nb");
    // Three bytes, as sent. With the terminal's output processing on, the newline would arrive as
    // a carriage return and a newline.
    std::string sent = ReadFor(master, 500, 3);
    SerialSetDtr(0);
    // Read before SerialClose, which brings the old speed back and would hide the B0.
    termios hung{};
    tcgetattr(slave, &hung);
    SerialClose();
    termios after{};
    tcgetattr(slave, &after);
    close(master);
    close(slave);
    EXPECT_EQ(answer, FossilPresent);
    EXPECT_FALSE(during.c_lflag & (ECHO | ICANON));
    EXPECT_FALSE(during.c_oflag & OPOST);
    EXPECT_EQ(echoed, "") << "the host's echo is off";
    EXPECT_EQ(sent, "a\nb");
    EXPECT_EQ(cfgetospeed(&hung), speed_t(B0)) << "dropping DTR hangs the terminal up";
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
}

TEST_F(StdioLine, HostDescriptorsStayBlocking) {
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
    Put(sv[0], sv[0]);
    close(sv[0]);
    SerialOpen(1, 0, true);
    SerialReadChar();
    SerialSendText("x");
    // The blocking flag sits on the open file, which a host shares with the door it starts. A flag
    // set here would change the host's own reads and writes, so it is checked while the line is
    // still in use.
    int flags = fcntl(0, F_GETFL);
    SerialClose();
    close(sv[1]);
    EXPECT_FALSE(flags & O_NONBLOCK);
}

}  // namespace

namespace {

// Some hosts keep their end open after the caller has gone and stop reading
// it; SIGHUP is then the only sign. It comes while the door is blocked in a
// long send, which the signal cuts short: the rest must not be sent.
TEST(Hangup, SighupDuringABlockedSendDropsTheRest) {
    // The body runs in a process of its own, which may lose its standard descriptors and take a
    // SIGHUP without harming the runner. Exit status 7 stands for all three conditions together; 1
    // means that one of them failed.
    EXPECT_EXIT(
        {
            int sv[2];
            socketpair(AF_UNIX, SOCK_STREAM, 0, sv);
            dup2(sv[0], 0);
            dup2(sv[0], 1);
            close(sv[0]);
            const std::string text(8 << 20, 'x');
            pid_t parent = getpid();
            pid_t reader = fork();
            if (reader == 0) {
                // These are copies of the sender's end. Kept open, they would stop the reader from
                // seeing the end of the connection after the sender has let go.
                close(0);
                close(1);
                // Takes 65536 of the 8388608 bytes and then stops reading, so the socket's buffers
                // fill up and the sender blocks.
                std::string got = ReadFor(sv[1], 2000, 65536);
                usleep(100000);  // the sender is blocked now
                kill(parent, SIGHUP);
                usleep(200000);
                // Collects what was already in the buffers when the signal came. A send that
                // carried on after the signal would bring the total up to the full length.
                got += ReadFor(sv[1], 2000);
                _exit(got.size() < text.size() ? 0 : 1);
            }
            close(sv[1]);
            bool opened = SerialOpen(1, 0, true) == FossilPresent;
            SerialCarrierWatch(true);
            SerialSendText(text);
            bool event = SerialTakeCarrierEvent();
            int devnull = open("/dev/null", O_RDWR);
            dup2(devnull, 0);
            dup2(devnull, 1);
            int status = 0;
            waitpid(reader, &status, 0);
            bool cutShort = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            _exit(opened && event && cutShort ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "");
}

}  // namespace
