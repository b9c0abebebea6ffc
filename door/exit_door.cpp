// The end of a session: the log line, the credits, and back to the BBS.
#include "door/norvx.h"
#include "door/screen_text.h"

namespace {

constexpr size_t SecondNameOffset = 35;

const char* const Contributors[2][2] = {
    {"The Vestra framework team", "The language translators"},
    {"The beta-testing sysops", "Every caller who left a reminder"},
};

std::string CreditLine(const char* first, const char* second) {
    std::string line = first;
    line.resize(SecondNameOffset, ' ');
    return line + second;
}

}  // namespace

void ExitDoor() {
    if (IsYes(ReminderSettings.LogActivity)) LogOrReport(LogSessionEnd());
    ClearScreen(0);
    ShowAt(" Brought to you by Quanzel Software with support from: ", 11, 4, 2, 1, 0, 1, 1);
    ShowAt(CreditLine(Contributors[0][0], Contributors[0][1]), 3, 0, 3, 13, 0, 0, 1);
    ShowAt(CreditLine(Contributors[1][0], Contributors[1][1]), 3, 0, 4, 13, 0, 0, 1);
    ShowAt("<your name>", 3, 0, 5, 13, 0, 0, 1);
    ShowAt("", 10, 0, 6, 1, 0, 1, 1);
    CloseDoor("Y");
}
