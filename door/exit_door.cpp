// The end of a session: the log line, the credits, and back to the BBS.
#include "door/norvx.h"
#include "door/screen_text.h"

namespace {

// Ends the session from the menu or from a timed-out field. The log line is written first, because
// CloseDoor does not come back.
constexpr size_t SecondNameOffset = 35;

const char* const Contributors[2][2] = {
    {"The Vestra framework team", "The language translators"},
    {"The beta-testing sysops", "Every caller who left a reminder"},
};

// Pads or cuts the first name to 35 characters so the second ones line up: drawn from column 13, a
// 25-character name gets 10 blanks and its neighbour starts at column 48.
std::string CreditLine(const char* first, const char* second) {
    std::string line = first;
    line.resize(SecondNameOffset, ' ');
    return line + second;
}

}  // namespace

void ExitDoor() {
    if (ReminderSettings.LogActivity) LogOrReport(LogSessionEnd());
    ClearScreen(Colour::Black);
    ShowAt(" Brought to you by Quanzel Software with support from: ",
           {Colour::LightCyan, Colour::Red}, {2, 1}, {.centre = true, .markup = true});
    ShowAt(CreditLine(Contributors[0][0], Contributors[0][1]), {Colour::Cyan, Colour::Black},
           {3, 13}, {.markup = true});
    ShowAt(CreditLine(Contributors[1][0], Contributors[1][1]), {Colour::Cyan, Colour::Black},
           {4, 13}, {.markup = true});
    ShowAt("<your name>", {Colour::Cyan, Colour::Black}, {5, 13}, {.markup = true});
    ShowAt("", {Colour::LightGreen, Colour::Black}, {6, 1}, {.centre = true, .markup = true});
    CloseDoor("Y");
}
