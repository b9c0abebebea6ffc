// The serial kit's eight operations, over one of three lines: a terminal
// device (direct mode), the standard input/output line (FOSSIL mode), or
// none (local sessions).
#pragma once
#include <memory>
#include <string>
#include <string_view>

constexpr int FossilPresent = 0x1954;

struct SerialDriver {
    virtual ~SerialDriver() = default;
    virtual int Open(int port, int irq) = 0;  // FOSSIL answer: 0x1954 = usable
    virtual void Close() = 0;
    virtual void DiscardInput() = 0;
    virtual int CountWaiting() = 0;
    virtual int ReadChar() = 0;              // 0 when nothing waits; never waits
    virtual bool CarrierLost() = 0;
    virtual void SetDtr(int on) = 0;
    virtual void SendText(std::string_view text) = 0;
    virtual int PollFd() = 0;               // descriptor to wait on, -1 none
    // Bytes already taken from the line and not yet read (nothing to wait for).
    virtual int Buffered() { return 0; }
};

// What every real line keeps of its carrier: lost for good once seen, and
// the carrier-loss event raised only once for it.
struct CarrierTrackingDriver : SerialDriver {
    bool lost = false;
    bool reported = false;
    void ReportLoss();
};

std::unique_ptr<SerialDriver> MakeDeviceLine();   // NORVX_COMn or /dev/ttyS<n-1>
std::unique_ptr<SerialDriver> MakeStdioLine();    // FOSSIL mode
// Local sessions: nothing is ever sent or waiting, and the carrier never
// drops. Tests build on it for lines of their own.
struct NoLine : SerialDriver {
    int Open(int, int) override { return FossilPresent; }
    void Close() override {}
    void DiscardInput() override {}
    int CountWaiting() override { return 0; }
    int ReadChar() override { return 0; }
    bool CarrierLost() override { return false; }
    void SetDtr(int) override {}
    void SendText(std::string_view) override {}
    int PollFd() override { return -1; }
};
std::unique_ptr<SerialDriver> MakeNoLine();
// A line the host hands over as an inherited descriptor (DOOR32.SYS): a
// terminal device, or a socket that speaks telnet. Open refuses a
// descriptor the door opened itself or of the wrong kind.
std::unique_ptr<SerialDriver> MakeDeviceLineOn(int fd);
std::unique_ptr<SerialDriver> MakeTelnetLine(int fd);
// Wraps a line for a caller whose terminal speaks UTF-8: code page 437 out
// becomes UTF-8, UTF-8 in becomes code page 437.
std::unique_ptr<SerialDriver> MakeUtf8Line(std::unique_ptr<SerialDriver> line);

enum class HandedLine { None, Device, Telnet };
// Names the inherited line that the next SerialOpen uses (unless /FD puts
// the caller on standard input/output).
void SerialHandOver(HandedLine kind, int fd);
// NORVX_CALLER_UTF8 set to 1 (or Y, yes, on, true).
bool CallerWantsUtf8();

// The line in use; starts as none. Tests install a fake.
void SerialUse(std::unique_ptr<SerialDriver> driver);
SerialDriver& SerialLine();

// Device that port n maps to (NORVX_COMn, else /dev/ttyS<n-1>).
std::string SerialDevicePath(int port);

// The eight operations on the line in use.
// Installs the right driver and opens it: 0x1954 when the line is usable,
// 0 otherwise (a device line that failed to open then reports carrier lost).
int SerialOpen(int port, int irq, bool fossil);
void SerialClose();
void SerialDiscardInput();
int SerialCountWaiting();
int SerialReadChar();
bool SerialCarrierLost();
void SerialSetDtr(int on);
void SerialSendText(std::string_view text);

// Carrier-loss event: raised by the line (send, count waiting, SIGHUP),
// taken by the framework at its next check.
void SerialCarrierWatch(bool on);
void SerialRaiseCarrierEvent();
bool SerialTakeCarrierEvent();   // true once per raised event while watched
bool SerialCarrierWatched();
// The wait has just seen the line readable and not hung up: the carrier
// look right after it may be left out (once; a line known lost stays so).
void SerialNoteLineAwake(bool awake);
bool SerialTakeLineAwake();
// SIGHUP from the host: the caller has gone. Async-signal-safe.
void SerialNoteHangup();
// True once a SIGHUP came in while the carrier was watched.
bool SerialHangupNoted();
