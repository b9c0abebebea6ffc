#include "platform/serial.h"

#include <csignal>
#include <cstdlib>
#include <utility>

#include "platform/text.h"

namespace {

volatile sig_atomic_t Watching = 0;
volatile sig_atomic_t EventRaised = 0;
volatile sig_atomic_t HangupNoted = 0;
bool LineAwake = false;
HandedLine Handed = HandedLine::None;
int HandedFd = -1;

std::unique_ptr<SerialDriver>& Current() {
    static std::unique_ptr<SerialDriver> line = MakeNoLine();
    return line;
}

}  // namespace

void CarrierTrackingDriver::ReportLoss() {
    lost = true;
    if (!reported) {
        reported = true;
        SerialRaiseCarrierEvent();
    }
}

std::unique_ptr<SerialDriver> MakeNoLine() { return std::make_unique<NoLine>(); }

void SerialUse(std::unique_ptr<SerialDriver> driver) {
    Current() = driver ? std::move(driver) : MakeNoLine();
}

SerialDriver& SerialLine() { return *Current(); }

std::string SerialDevicePath(int port) {
    std::string variable = "NORVX_COM" + std::to_string(port);
    const char* mapped = std::getenv(variable.c_str());
    if (mapped && *mapped) return mapped;
    return "/dev/ttyS" + std::to_string(port - 1);
}

void SerialHandOver(HandedLine kind, int fd) {
    Handed = kind;
    HandedFd = fd;
}

bool CallerWantsUtf8() { return YesSetting(std::getenv("NORVX_CALLER_UTF8")); }

namespace {

std::unique_ptr<SerialDriver> LineFor(bool fossil) {
    if (fossil) return MakeStdioLine();
    if (Handed == HandedLine::Device) return MakeDeviceLineOn(HandedFd);
    if (Handed == HandedLine::Telnet) return MakeTelnetLine(HandedFd);
    return MakeDeviceLine();
}

}  // namespace

int SerialOpen(int port, int irq, bool fossil) {
    std::unique_ptr<SerialDriver> line = LineFor(fossil);
    SerialUse(CallerWantsUtf8() ? MakeUtf8Line(std::move(line)) : std::move(line));
    return SerialLine().Open(port, irq);
}

void SerialClose() {
    SerialLine().Close();
    SerialUse(MakeNoLine());
}
void SerialDiscardInput() { SerialLine().DiscardInput(); }
int SerialCountWaiting() { return SerialLine().CountWaiting(); }
int SerialReadChar() { return SerialLine().ReadChar(); }
bool SerialCarrierLost() { return SerialLine().CarrierLost(); }
void SerialSetDtr(int on) { SerialLine().SetDtr(on); }
void SerialSendText(std::string_view text) { SerialLine().SendText(text); }

void SerialCarrierWatch(bool on) { Watching = on ? 1 : 0; }
bool SerialCarrierWatched() { return Watching != 0; }

void SerialRaiseCarrierEvent() {
    if (Watching) EventRaised = 1;
}

bool SerialTakeCarrierEvent() {
    if (!Watching || !EventRaised) return false;
    EventRaised = 0;
    return true;
}

void SerialNoteHangup() {
    HangupNoted = 1;
    SerialRaiseCarrierEvent();
}

bool SerialHangupNoted() { return HangupNoted != 0; }

void SerialNoteLineAwake(bool awake) { LineAwake = awake; }
bool SerialTakeLineAwake() { return std::exchange(LineAwake, false); }
