// Waits in the field editor for the caller's name, as the door waits at
// every prompt; shows what came back and ends on "q".
#include "remote_session.h"

int main(int argc, char** argv) {
    OpenRemoteSession(argc, argv);
    SessionInfo.ComPort = 1;
    SessionInfo.MinutesAtEntry = SessionInfo.MinutesLeft = 60;
    DoorState.DoorStartMinute = static_cast<int16_t>(SecondsOfDay() / 60);
    ClearScreen(0);
    InputField(20, 300, 15, 1, 0, "Your name: ", 14, 0, 5, 1, 1);
    ShowText("Got: " + KeyBuffer, 10, 0, 0, 0, 7, 1, 0, 0, 0, 0);
    while (NextKey() != "q") {
    }
    EndRemoteSession();
}
