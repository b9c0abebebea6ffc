// Draws a box with a title and a shadow over a patterned background, and
// marked-up text, on both screens; shows each key typed and ends on "q".
#include "remote_session.h"

namespace {

constexpr uint8_t LightShade = 176;

void DrawBackground() {
    const std::string pattern(56, static_cast<char>(LightShade));
    for (int16_t row = 2; row <= 12; ++row)
        ShowText(pattern.c_str(), 11, 1, 0, 0, row, 5, 0, 0, 0, 0);
}

void DrawScreen() {
    ClearScreen(0);
    ShowText("Norvex screen demo", 15, 0, 0, 0, 1, 0, 0, 1, 0, 0);
    DrawBackground();
    DrawBox(4, 10, 10, 40, 2, 15, 1, 14, 1, ' ', 0, "Norvex", 14, 4);
    ShowText("Press ^Q^ to quit", 7, 1, 0, 0, 6, 12, 0, 0, 0, 1);
    ShowText("*@Dark@ and %}blink}", 7, 1, 0, 0, 8, 12, 0, 0, 0, 1);
    ShowText("Type a key:", 7, 0, 0, 0, 14, 1, 0, 0, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
    OpenRemoteSession(argc, argv);
    DrawScreen();
    for (;;) {
        std::string key = NextKey();
        if (key == "q") EndRemoteSession();
        ShowText(key, 10, 0, 0, 0, 14, 13, 0, 0, 0, 0);
    }
}
