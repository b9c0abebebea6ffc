// A remote session set up by hand, for the test programs: the caller on
// NORVX_COM1 (or, given "fossil", on standard input/output; given "telnet N",
// on the inherited telnet socket N), the session shown on the sysop's
// terminal as well, ANSI and colour on.
#pragma once
#include <cstdlib>
#include <cstring>
#include "dropfiles/session.h"
#include "framework/vestra.h"
#include "platform/serial.h"
#include "platform/sysop_console.h"
#include "terminal/input_wait.h"
#include "terminal/local_screen.h"

inline void OpenRemoteSession(int argc, char** argv) {
    const bool fossil = argc > 1 && std::strcmp(argv[1], "fossil") == 0;
    DoorState.LocalMode = false;
    DoorState.FossilMode = fossil;
    SessionInfo.LocalDisplay = true;
    DoorState.AnsiEnabled = true;
    SessionInfo.ColorWanted = true;
    ConsoleOpen(fossil ? ConsoleChoice::ControllingTerminal : ConsoleChoice::OwnTerminal);
    ScreenSetWindow(1, 23);
    if (argc > 2 && std::strcmp(argv[1], "telnet") == 0)
        SerialHandOver(HandedLine::Telnet, std::atoi(argv[2]));
    DoorState.FossilStatus = static_cast<int16_t>(SerialOpen(1, 0, fossil));
    SerialCarrierWatch(true);
}

// The next key from the caller, blocking until one comes. PollKey ends the
// program itself when the carrier is lost.
inline std::string NextKey() {
    for (;;) {
        PollKey();
        if (!KeyBuffer.empty()) return KeyBuffer;
        WaitForInput(1000);
    }
}

[[noreturn]] inline void EndRemoteSession() {
    SerialClose();
    EndProgram(0);
}
