// "Press a key" at the bottom of a screen.
#include "door/norvx.h"
#include "door/screen_text.h"

namespace {

constexpr int WaitStepMs = 1000;

// The local keyboard wakes the wait as well; in a remote session PollKey
// reads only the caller, so the sysop's key is taken here: a sysop key is
// served, any other local key continues.
bool LocalKeyTaken() {
    if (DoorState.LocalMode) return false;
    const std::string key = ReadLocalKey();
    if (key.empty()) return false;
    DoorState.LastActivity = SecondsOfDay();
    return !HandleSysopKey(KeyCode(key));
}

}  // namespace

void ContinuePrompt() {
    KeyBuffer.clear();
    ShowContinuePrompt();
    WaitToContinue();
}

void ShowContinuePrompt() {
    const std::string text = ScreenTexts[22] + " (%}" + ScreenTexts[23] + "}) " + ScreenTexts[24];
    ShowAt(text, {Colour::LightRed, Colour::Black}, {LastSessionRow, 22},
           {.centre = true, .markup = true});
}

void WaitToContinue() {
    for (;;) {
        PollKey();
        if (!KeyBuffer.empty()) break;
        if (LocalKeyTaken()) break;
        // The keyboard time-out and the time limit hold here as in a field.
        CheckTime(DoorState.LastActivity);
        WaitForAnyKey(WaitStepMs);
    }
    DoorState.LastActivity = SecondsOfDay();
}
