// The lines a host hands down by descriptor, over real sockets and
// pseudo-terminals.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../platform/read_for.h"
#include "../platform/tcp_pair.h"
#include "platform/serial.h"
#include "terminal/input_wait.h"

namespace {

std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += char(b);
    return s;
}

// What the door sends on opening: IAC WILL for echo (1), suppress go-ahead (3) and binary (0),
// then IAC DO binary.
const std::string Greeting = B({255, 251, 1, 255, 251, 3, 255, 251, 0, 255, 253, 0});

// Collects what the door reads, waiting up to 300 ms a round. A zero from SerialReadChar means
// nothing to read and ends the inner loop. The early exit needs both counts at zero, since bytes
// may sit decoded in the line or still unread in the socket.
std::string Drain() {
    std::string got;
    for (int i = 0; i < 50 && WaitForInput(300); ++i) {
        for (int c = SerialReadChar(); c != 0; c = SerialReadChar()) got += char(c);
        if (SerialLine().Buffered() == 0 && SerialCountWaiting() == 0) break;
    }
    return got;
}

// ASSERT_EQ needs a function returning void, and a failure leaves only this helper, not the test
// that called it.
void Write(int fd, const std::string& bytes) {
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
}

// A connected socket pair stands in for the host's connection: the door end is handed over, the
// test plays the caller on the other. The handed line and the carrier watch are process-wide, so
// both ends of each test reset them.
class HandedSocket : public ::testing::Test {
protected:
    int door = -1, caller = -1;

    void SetUp() override {
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);  // as inherited: no CLOEXEC
        door = pair[0];
        caller = pair[1];
        fcntl(caller, F_SETFD, FD_CLOEXEC);
        SerialCarrierWatch(false);
        // Takes an event left from before, which a test would otherwise count as its own.
        SerialTakeCarrierEvent();
    }
    void TearDown() override {
        SerialCarrierWatch(false);
        SerialClose();
        SerialHandOver(HandedLine::None, -1);
        unsetenv("NORVX_CALLER_UTF8");
        if (door >= 0) close(door);
        if (caller >= 0) close(caller);
    }
    // Reads the greeting off the caller's end, so that later reads there see only what the test
    // itself caused.
    void OpenTelnet() {
        SerialHandOver(HandedLine::Telnet, door);
        ASSERT_EQ(SerialOpen(1, 0, false), FossilPresent);
        EXPECT_EQ(ReadFor(caller, 200, Greeting.size()), Greeting);
    }
};

TEST_F(HandedSocket, TelnetLineStripsCommandsAnswersAndDoublesIac) {
    OpenTelnet();
    EXPECT_TRUE(fcntl(door, F_GETFD) & FD_CLOEXEC) << "the shell would inherit the caller";
    // The subnegotiation opened by 255 250 ends only in the next write, so 'x' must be held back
    // as part of it. DO 31 is refused with WONT 31 (255 252 31), and CR NUL arrives as a bare CR.
    Write(caller, B({'a', 255, 255, 'b', 255, 253, 31, 255, 250, 24, 0, 'x'}));
    Write(caller, B({255, 240, '\r', 0, 'c'}));
    EXPECT_EQ(Drain(), B({'a', 255, 'b', '\r', 'c'}));
    EXPECT_EQ(ReadFor(caller, 100), B({255, 252, 31}));
    SerialSendText(B({'[', 255, ']'}));
    EXPECT_EQ(ReadFor(caller, 200, 4), B({'[', 255, 255, ']'}));
}

TEST_F(HandedSocket, ReopenKeepsTheSocketAndDoesNotGreetAgain) {
    OpenTelnet();
    // Closes and opens the line object itself, without a new hand-over, so it must still know the
    // descriptor and that it has greeted.
    SerialLine().Close();
    ASSERT_EQ(SerialLine().Open(1, 0), FossilPresent);
    EXPECT_EQ(ReadFor(caller, 100), "");
    SerialSendText("still here");
    EXPECT_EQ(ReadFor(caller, 200, 10), "still here");
}

TEST_F(HandedSocket, CallerHangingUpIsCarrierLoss) {
    OpenTelnet();
    SerialCarrierWatch(true);
    // Sent before the hang-up, so the key must still be delivered although the other end is
    // already gone.
    Write(caller, "k");
    close(caller);
    caller = -1;
    EXPECT_EQ(Drain(), "k");
    EXPECT_TRUE(SerialCarrierLost());
    SerialSendText("anyone?");  // EPIPE, never SIGPIPE
    EXPECT_TRUE(SerialTakeCarrierEvent());
}

// A TCP caller's end of file shows no POLLHUP: discarding what waits finds it.
TEST(HandedTcp, HangUpSeenWhileInputIsDiscarded) {
    TcpPair tcp;
    ASSERT_NO_FATAL_FAILURE(ConnectTcpPair(tcp, true));
    const int door = tcp.host, caller = tcp.caller;
    SerialHandOver(HandedLine::Telnet, door);
    ASSERT_EQ(SerialOpen(1, 0, false), FossilPresent);
    EXPECT_EQ(ReadFor(caller, 200, Greeting.size()), Greeting);
    close(caller);
    // Gives the end of file time to reach the door's socket.
    usleep(20000);
    EXPECT_FALSE(SerialCarrierLost());  // nothing has read the end of file yet
    SerialDiscardInput();
    EXPECT_TRUE(SerialCarrierLost());
    SerialClose();
    SerialHandOver(HandedLine::None, -1);
    close(door);
}

TEST_F(HandedSocket, DroppingDtrHangsTheCallUp) {
    OpenTelnet();
    SerialSetDtr(0);
    SerialSendText("ATH1\r\n");
    char c;
    // A read of 0 is end of file. Had the text after the drop gone out, the read would return 1
    // with its first byte.
    EXPECT_EQ(read(caller, &c, 1), 0) << "the caller sees the end of the call and nothing more";
}

TEST_F(HandedSocket, HandlesThatAreNotTheHostsAreRefused) {
    const int own = open("/dev/null", O_RDONLY | O_CLOEXEC);  // opened by the door
    const int file = open("/dev/null", O_RDONLY);             // inherited, but no socket
    int dgram[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_DGRAM, 0, dgram), 0);
    int ownSocket[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ownSocket), 0);
    // Refused in turn: no descriptor, a number not open, a close-on-exec file, an inheritable
    // file, a datagram socket, and a stream socket marked close-on-exec. That mark tells a
    // descriptor the door opened from one it inherited.
    for (int fd : {-1, 999, own, file, dgram[0], ownSocket[0]}) {
        SCOPED_TRACE(fd);
        SerialHandOver(HandedLine::Telnet, fd);
        EXPECT_NE(SerialOpen(1, 0, false), FossilPresent);
        SerialClose();
    }
    for (int fd : {own, file, dgram[0], dgram[1], ownSocket[0], ownSocket[1]}) close(fd);
}

TEST_F(HandedSocket, Utf8CallerOnTelnetGetsUtf8AndTypesCodePage437) {
    setenv("NORVX_CALLER_UTF8", "1", 1);
    OpenTelnet();
    SerialSendText(B({0xC9, 0xCD, 0xFF, '\x1b', '[', 'm'}));
    // 3+3+2+3 bytes make 11. The 0xFF is turned into C2 A0 before Telnet sees it, so no doubled
    // 255 goes out.
    EXPECT_EQ(ReadFor(caller, 200, 11), "╔═\u00A0\x1b[m");
    Write(caller, B({0xC3}));  // "ä" in two reads
    EXPECT_EQ(Drain(), "");
    // A4 completes the held C3 to "ä", byte 0x84. Telnet first reduces 255 255 to one 255, which
    // starts no UTF-8 character and so stays as it is.
    Write(caller, B({0xA4, 'z', 255, 255}));
    EXPECT_EQ(Drain(), B({0x84, 'z', 0xFF}));
}

TEST(HandedDevice, InheritedTerminalIsTheCallersLine) {
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    SerialHandOver(HandedLine::Device, slave);
    ASSERT_EQ(SerialOpen(7, 0, false), FossilPresent);  // the port number does not matter
    EXPECT_TRUE(fcntl(slave, F_GETFD) & FD_CLOEXEC);
    Write(master, "hi");
    EXPECT_EQ(Drain(), "hi");
    SerialSendText("ok");
    EXPECT_EQ(ReadFor(master, 200, 2), "ok");
    // The idle re-open keeps the host's descriptor open.
    SerialLine().Close();
    ASSERT_EQ(SerialLine().Open(7, 0), FossilPresent);
    EXPECT_GE(fcntl(slave, F_GETFD), 0);
    SerialClose();
    EXPECT_GE(fcntl(slave, F_GETFD), 0) << "the descriptor is the host's";

    // A descriptor the door opened itself is no hand-over.
    SerialHandOver(HandedLine::Device, slave);
    // The first open set close-on-exec on this descriptor, so it now looks like one the door
    // opened itself and is refused.
    EXPECT_NE(SerialOpen(1, 0, false), FossilPresent);
    SerialClose();
    SerialHandOver(HandedLine::None, -1);
    close(master);
    close(slave);
}

}  // namespace
