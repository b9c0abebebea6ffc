// Session start-up: command line, configuration, drop file, status line and
// the caller's line; then the terminal's ANSI test.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>
#include "dropfiles/door32sys.h"
#include "dropfiles/kept.h"
#include "dropfiles/session.h"
#include "framework/session_internal.h"
#include "framework/vestra.h"
#include "platform/clock.h"
#include "platform/serial.h"
#include "platform/sysop_console.h"
#include "platform/text.h"
#include "terminal/console_keys.h"
#include "terminal/input_wait.h"
#include "terminal/line_output.h"
#include "terminal/local_screen.h"

namespace {

constexpr int AnsiAnswerMs = 2000;

// Linux has no DOS version to be too old.
bool DosVersionSufficient() { return true; }

void StartClock() {
    const ClockTime now = ClockNow();
    DoorState.TimeAdjust = 0;
    DoorState.DoorStartMinute = static_cast<int16_t>(now.hour * 60 + now.minute);
    DoorState.LastActivity = now.hour * 3600 + now.minute * 60 + now.second;
    DoorState.CursorRow = 1;
    DoorState.CursorCol = 1;
}

void FillLocalDefaults() {
    const ClockTime now = ClockNow();
    SessionInfoRecord& s = SessionInfo;
    s.FullName = "SysOp";
    s.FirstName = "SysOp";
    s.MinutesAtEntry = 999;
    s.TimesOn = 1;
    s.ComPort = 1;
    s.Node = 1;
    s.LocalDisplay = true;
    s.LogonTime = TwoDigits(now.hour) + ":" + TwoDigits(now.minute);
    s.LogonMinute = static_cast<int16_t>(now.hour * 60 + now.minute);
    s.LastCallDate = TwoDigits(now.month) + TwoDigits(now.day) + TwoDigits(now.year);
    s.ConnectSpeed = "LOCAL";
    s.PortSpeed = "LOCAL";
    s.ColorWanted = true;
    DoorState.BbsName = "Local";
    DoorState.LocalMode = true;
    DoorState.AnsiEnabled = true;
}

// The start-up failures before the caller's line is open are told on the
// sysop's screen; a caller on standard input and output gets one line.
[[noreturn]] void FailNoConfiguration() {
    LocalClearAll();
    LocalBell();
    LocalErrorBanner();
    LocalPrintAt(20, 20, "No Configuration file has been specified!", 0x07);
    WaitSeconds(3);
    TellSysop("no configuration file named on the command line");
    EndFailedSession();
}

// The host's node number stands in for the environment's, so line 1 (or
// /DROP:) finds the node's drop file without a wrapper script.
void TakeNodeOption(const std::string& node) {
    if (node.empty()) return;
    setenv("PCBNODE", node.c_str(), 1);
    setenv("WCNODEID", node.c_str(), 1);
}

void ReadSysopLines(const std::string& dropFileOption) {
    SessionInfoRecord& s = SessionInfo;
    s.DropFilePath = DropFilePathFromLine(ConfigTakeLine());
    if (!dropFileOption.empty()) s.DropFilePath = DropFilePathFromLine(dropFileOption);
    DoorState.BbsName = Trimmed(ConfigTakeLine());
    s.SysopFirstName = Trimmed(ConfigTakeLine());
    s.SysopLastName = Trimmed(ConfigTakeLine());
    s.SysopName = s.SysopFirstName + " " + s.SysopLastName;
}

void CompleteFirstName() {
    SessionInfoRecord& s = SessionInfo;
    if (!s.FirstName.empty()) return;
    const size_t blank = s.FullName.find(' ');
    if (blank != std::string::npos) s.FirstName = s.FullName.substr(0, blank);
}

void ShowStatusLine() {
    DrawStatusLine();
    ScreenSetWindow(1, LastSessionRow);
    DoorState.CursorRow =
        static_cast<int16_t>(std::clamp<int>(ScreenCursorRow(), 1, LastSessionRow));
    DoorState.CursorCol = static_cast<int16_t>(std::clamp(ScreenCursorCol(), 1, 80));
}

// DOOR32.SYS names the caller's line by an inherited descriptor.
void HandOverDoor32Line() {
    const Door32Line& line = DropFileKeptAtRead().door32;
    const bool telnet = line.type == Door32CommType::Telnet;
    SerialHandOver(telnet ? HandedLine::Telnet : HandedLine::Device, line.handle);
}

std::string CallersLineDetail() {
    if (SessionInfo.DropFileKind == Door32SysKind)
        return "the caller's line: DOOR32.SYS gives the handle " +
               std::to_string(DropFileKeptAtRead().door32.handle) +
               ", which is no line the door inherited (add /FD when the host gives the caller "
               "on standard input and output)";
    return "the caller's line: COM" + std::to_string(SessionInfo.ComPort) + " (" +
           SerialDevicePath(SessionInfo.ComPort) + ") cannot be opened";
}

void OpenCallersLine() {
    const bool fossil = DoorState.FossilMode;
    if (SessionInfo.DropFileKind == Door32SysKind) HandOverDoor32Line();
    const int answer = SerialOpen(SessionInfo.ComPort, DoorState.IrqNumber, fossil);
    DoorState.FossilStatus = static_cast<int16_t>(answer);
    if (answer != FossilPresent) {
        if (!fossil) RaiseErrorAbout(ErrorCode::DeviceUnavailable, CallersLineDetail());
        ClearScreen(0);
        ShowText("Fossil driver not initialized!", Colour::LightRed, Colour::Black,
                 1, 0, 10, 1, 1, 1, 0, 0);
        WaitSeconds(5);
        CloseDoor("Y");
    }
    SerialPortOpened = true;
    SerialCarrierWatch(true);
    LineOutputBegin({.trim = false});
}

// True when a "[" came back before the deadline. The wait ends early only
// at the "R" that closes the answer: on a slow line the rest of it trickles
// in, and it must not reach the door's first field as typed keys. Keys the
// sysop presses meanwhile are held, so the wait blocks, and handed back
// afterwards.
bool AnsiAnswered(int64_t deadline, std::string& heldKeys) {
    bool bracket = false;
    for (;;) {
        for (int c = SerialReadChar(); c != 0; c = SerialReadChar()) {
            if (bracket && c == 'R') return true;
            if (c == '[') bracket = true;
        }
        if (SerialCarrierLost()) HandleCarrierLoss();
        for (std::string key = ConsoleReadKey(); !key.empty(); key = ConsoleReadKey())
            heldKeys += key;
        const int64_t left = deadline - MonotonicMs();
        if (left <= 0) return bracket;
        WaitForInput(static_cast<int>(left < 1000 ? left : 1000));
    }
}

// The first screen drawn as for an ANSI terminal, held until the answer
// says whether it may go; false when the door drew nothing.
bool DrawAhead(bool (*draw)()) {
    LineOutputProvisional({.trim = !LiteralOutputWanted()});
    // Back as it was after: the drop file may have told of ANSI already.
    const bool ansiBefore = std::exchange(DoorState.AnsiEnabled, true);
    const bool drew = draw();
    DoorState.AnsiEnabled = ansiBefore;
    if (!drew) {
        LineOutputDrop();
        return false;
    }
    LineOutputFlush();  // readied, cursor and all, while the answer travels
    return true;
}

bool AnsiTerminalAnswers(TerminalWait wait, bool& drawnAhead) {
    std::string heldKeys;
    bool answered = false;
    for (int attempt = 0; attempt < 2 && !answered; ++attempt) {
        SerialDiscardInput();
        LineOutputSend(std::string(1, EscChar) + "[6n");
        LineOutputFlush();
        const int64_t deadline = MonotonicMs() + AnsiAnswerMs;
        if (wait.meanwhile) std::exchange(wait.meanwhile, nullptr)();
        const bool ahead = wait.drawAhead && DrawAhead(std::exchange(wait.drawAhead, nullptr));
        answered = AnsiAnswered(deadline, heldKeys);
        if (ahead && !answered) LineOutputDrop();
        drawnAhead = ahead && answered;
    }
    if (!heldKeys.empty()) ConsoleInjectKeys(heldKeys);
    return answered;
}

}  // namespace

void OpenDoor(int argc, char** argv) {
    SetErrorLocation(0);
    const CommandLineOptions options =
        ReadCommandWords(std::vector<std::string>(argv + 1, argv + argc));
    DoorState.CommandLine = options.Upper;
    DoorState.FossilMode = options.Fossil;
    DoorState.IrqNumber = options.IrqNumber;
    DoorState.CommandLineLocal = options.Local;
    const bool callerOnStdio = options.Fossil && !options.Local;
    ConsoleOpen(callerOnStdio ? ConsoleChoice::ControllingTerminal : ConsoleChoice::OwnTerminal);

    if (!DosVersionSufficient()) {
        LocalBell();
        LocalClearAll();
        LocalPrintLine("");
        LocalPrintLine("This program requires the use of DOS 3.x and above!!");
        LocalBell();
        WaitSeconds(3);
        CloseDoor("N");
    }
    StartClock();
    TakeNodeOption(options.Node);

    if (options.Local) {
        FillLocalDefaults();
        ConfigOpenLater(options.FirstWord);
    } else {
        if (Trimmed(options.FirstWord).empty()) FailNoConfiguration();
        ConfigOpen(Trimmed(options.FirstWord));
        ReadSysopLines(options.DropFile);
        ReadDropFile();
    }

    CompleteFirstName();
    SetLocalDisplay(SessionInfo.LocalDisplay);
    DoorState.LocalMode = SessionInfo.ConnectSpeed == "LOCAL";
    ShowStatusLine();
    if (!DoorState.LocalMode) OpenCallersLine();
}

void DetectTerminal() { DetectTerminal(TerminalWait{}); }

void DetectTerminal(void (*meanwhile)()) { DetectTerminal(TerminalWait{.meanwhile = meanwhile}); }

bool DetectTerminal(const TerminalWait& wait) {
    SetErrorLocation(0);
    if (DoorState.LocalMode) {
        DoorState.AnsiEnabled = true;
        if (wait.meanwhile) wait.meanwhile();
        return false;
    }
    bool drawnAhead = false;
    if (AnsiTerminalAnswers(wait, drawnAhead)) {
        DoorState.AnsiEnabled = true;
        SerialDiscardInput();
        // A plain terminal gets every line end as written: there is no
        // positioning to save, and a simple terminal may need each CR.
        if (!drawnAhead) LineOutputBegin({.trim = !LiteralOutputWanted()});
    }
    return drawnAhead;
}
