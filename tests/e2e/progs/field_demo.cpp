// A remote session set up by hand, then one field after another; each
// result is shown as "Got [...]" on both sides. "quit" ends the session,
// "pause" waits for Enter. Each result is also appended to RESULTS.TXT.
//   field_demo [fossil] [--minutes N] [--timeout S] [--max N] [--auto]
//              [--noecho] [--kind K] [--wide]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "dropfiles/session.h"
#include "framework/vestra.h"
#include "platform/clock.h"
#include "platform/serial.h"
#include "platform/sysop_console.h"
#include "terminal/local_screen.h"

namespace {

struct Options {
    bool fossil = false, autoEnter = false, echo = true;
    int minutes = 30, timeout = 0, maxLength = 0, kind = 3;
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "fossil") o.fossil = true;
        else if (a == "--auto") o.autoEnter = true;
        else if (a == "--noecho") o.echo = false;
        else if (a == "--minutes" && hasValue) o.minutes = std::atoi(argv[++i]);
        else if (a == "--timeout" && hasValue) o.timeout = std::atoi(argv[++i]);
        else if (a == "--max" && hasValue) o.maxLength = std::atoi(argv[++i]);
        else if (a == "--kind" && hasValue) o.kind = std::atoi(argv[++i]);
    }
    return o;
}

void FillSession(const Options& o) {
    DoorTitle = "Field Demo";
    DoorVersion = " 1.0";
    DoorState.BbsName = "Night Owl";
    DoorState.LocalMode = false;
    DoorState.FossilMode = o.fossil;
    DoorState.AnsiEnabled = true;
    DoorState.HighAsciiAllowed = true;
    SessionInfo.LocalDisplay = true;
    SessionInfo.ColorWanted = true;
    SessionInfo.FullName = "Jane Caller";
    SessionInfo.FirstName = "Jane";
    SessionInfo.Password = "Zq9Secret";
    SessionInfo.Node = 2;
    SessionInfo.ComPort = 1;
    SessionInfo.ComPortText = "COM1:";
    SessionInfo.ConnectSpeed = "38400";
    SessionInfo.PortSpeed = "38400";
    SessionInfo.SecurityLevel = 20;
    SessionInfo.TimesOn = 12;
    SessionInfo.LastCallDate = "03-01-26";
    SessionInfo.MinutesAtEntry = static_cast<int16_t>(o.minutes);
    SessionInfo.DropFileKind = static_cast<int16_t>(o.kind);
    SessionInfo.DropFilePath = "DOOR.SYS";

    const ClockTime now = ClockNow();
    char logon[8];
    std::snprintf(logon, sizeof logon, "%02d:%02d", now.hour, now.minute);
    SessionInfo.LogonTime = logon;
    SessionInfo.LogonMinute = static_cast<int16_t>(now.hour * 60 + now.minute);
    DoorState.DoorStartMinute = SessionInfo.LogonMinute;
    DoorState.LastActivity = SecondsOfDay();
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    FillSession(o);
    ConsoleOpen(o.fossil ? ConsoleChoice::ControllingTerminal : ConsoleChoice::OwnTerminal);
    ScreenSetWindow(1, 23);
    DoorState.FossilStatus = static_cast<int16_t>(SerialOpen(1, 0, o.fossil));
    SerialCarrierWatch(true);
    DrawStatusLine();
    ClearScreen(0);

    for (int n = 1;; ++n) {
        const FieldAnswer answer =
            InputField(static_cast<int16_t>(o.maxLength), o.timeout, 14, 1, o.autoEnter ? 1 : 0,
                       "Field " + std::to_string(n) + ": ", 11, 0, 0, 0, o.echo ? 1 : 0);
        // A time-out has no text; the demo names it where a test can see it.
        const std::string got = answer.timedOut ? "<timed out>" : answer.text;
        // Whole, for results longer than a row.
        if (std::FILE* results = std::fopen("RESULTS.TXT", "ab")) {
            std::fprintf(results, "%s\n", got.c_str());
            std::fclose(results);
        }
        DoorState.MarkupOff = true;
        ShowText("Got [" + got + "]", 10, 0, 0, 0, 0, 0, 1, 0, 0, 0);
        if (got == "quit") CloseDoor("Y");
        if (got == "pause") PressEnter();
    }
}
