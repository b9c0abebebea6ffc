// A whole session through the framework: OpenDoor, the door's own items,
// DetectTerminal, one line of text, one key, and the end the key asks for:
// "g" logs off, "n" ends quietly, "e" fails with a full disk, any other
// key says goodbye.
#include <cerrno>
#include <string>
#include "dropfiles/session.h"
#include "framework/vestra.h"
#include "terminal/input_wait.h"

namespace {

std::string ReadDoorItems() {
    std::string items;
    for (std::string line; ConfigReadLine(line);) items += (items.empty() ? "" : ",") + line;
    ConfigClose();
    return items;
}

std::string NextKey() {
    for (;;) {
        PollKey();
        if (!KeyBuffer.empty()) return KeyBuffer;
        WaitForInput(1000);
    }
}

void Line(std::string text, int16_t row, int16_t foreground) {
    ShowText(text, foreground, 0, 0, 0, row, 1, 1, 0, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
    DoorTitle = "Session Demo";
    DoorVersion = " v1.0";
    OpenDoor(argc, argv);
    const std::string items = ReadDoorItems();
    DetectTerminal();
    ClearScreen(0);
    Line("Hello " + SessionInfo.FirstName + (DoorState.AnsiEnabled ? ", ANSI" : ", plain"), 2, 15);
    Line("Items: " + items, 3, 7);
    Line("Press a key", 4, 7);
    const std::string key = NextKey();
    if (key == "g") CloseDoor("g");
    if (key == "n") CloseDoor("N");
    if (key == "e") RaiseErrno(ENOSPC);
    CloseDoor("Y");
}
