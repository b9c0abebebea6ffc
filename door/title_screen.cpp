// The title screen: the door's name, the BBS, the sysop and GOODUSER.TXT.
#include <cerrno>
#include "door/norvx.h"
#include "door/screen_text.h"
#include "platform/files.h"

namespace {

const char* const MakersNotice = "Norvex v1.1  (c) Quanzel Software";

// Read afresh at every start; only the first line counts. An empty file
// shows nothing, as an empty first line does.
std::string GoodUserLine() {
    std::vector<std::string> lines;
    errno = 0;
    if (!ReadTextLines("GOODUSER.TXT", lines))
        RaiseErrnoAbout(errno ? errno : ENOENT, "GOODUSER.TXT");
    return lines.empty() ? "" : lines[0];
}

}  // namespace

void ShowTitleScreen() {
    ClearScreen(0);
    DrawPanel(4, 11);
    DrawBox(3, 31, 6, 48, 1, 15, 4, 4, 4, 32, 7, "", 0, 4);
    ShowAt("NORVEX", 11, 4, 4, 30, 0, 1);
    ShowAt("REMINDER", 11, 4, 5, 30, 0, 1);
    DrawBox(9, 12, 11, 67, 1, 15, 4, 4, 4, 32, 7, "", 0, 4);
    ShowAt(MakersNotice, 11, 4, 10, 13, 0, 1);
    ShowAt(ScreenTexts[19], 12, 0, 14, 31, 0, 1);
    ShowAt(DoorState.BbsName, 11, 4, 16, 33, 0, 1);
    ShowAt(ScreenTexts[20] + " " + SessionInfo.SysopName + " " + ScreenTexts[21], 15, 0, 18, 33, 0, 1);
    if (IsYes(ReminderSettings.ShowGoodUser)) ShowAt(GoodUserLine(), 15, 0, 19, 33, 0, 1);
    ContinuePrompt();
}
