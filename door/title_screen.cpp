// The title screen: the door's name, the BBS, the sysop and GOODUSER.TXT.
#include "door/norvx.h"
#include "door/screen_text.h"
#include "platform/files.h"

namespace {

const char* const MakersNotice = "Norvex v1.1  (c) Quanzel Software";

// Read afresh at every start; only the first line counts. An empty file
// shows nothing, as an empty first line does.
FileResult ReadGoodUserLine(std::string& line) {
    std::vector<std::string> lines;
    if (const FileResult read = ReadTextLines("GOODUSER.TXT", lines); !read) return read;
    line = lines.empty() ? "" : lines[0];
    return FileDone();
}

// Turns a failed read into a raised error, while TitleScreenCanFail uses the same reader to learn
// of a failure without raising one.
std::string GoodUserLine() {
    std::string line;
    if (const FileResult read = ReadGoodUserLine(line); !read)
        RaiseFileErrorAbout(read, "GOODUSER.TXT");
    return line;
}

}  // namespace

// Tries the read and throws the line away, so that DrawTitleAhead can decline before it draws
// anything. With ShowGoodUser off the file is not opened and the answer is false.
bool TitleScreenCanFail() {
    std::string line;
    return ReminderSettings.ShowGoodUser && !ReadGoodUserLine(line);
}

void ShowTitleScreen() {
    DrawTitleScreen();
    ContinuePrompt();
}

// ScreenTexts must be filled first, as texts 19 to 21 are shown here. It does not wait for a key,
// so DrawTitleAhead can call it while the terminal is still answering; ShowTitleScreen adds the
// prompt.
void DrawTitleScreen() {
    ClearScreen(Colour::Black);
    DrawPanel(4, 11);
    // Comes after the panel because the two overlap: this box takes rows 3 to 6, the panel rows 4
    // to 11.
    DrawFrame({.topLeft = {3, 31},
               .bottomRight = {6, 48},
               .frame = {Colour::White, Colour::Red},
               .fill = {Colour::Red, Colour::Red}});
    ShowAt("NORVEX", {Colour::LightCyan, Colour::Red}, {4, 30}, {.centre = true});
    ShowAt("REMINDER", {Colour::LightCyan, Colour::Red}, {5, 30}, {.centre = true});
    DrawFrame({.topLeft = {9, 12},
               .bottomRight = {11, 67},
               .frame = {Colour::White, Colour::Red},
               .fill = {Colour::Red, Colour::Red}});
    ShowAt(MakersNotice, {Colour::LightCyan, Colour::Red}, {10, 13}, {.centre = true});
    ShowAt(ScreenTexts[19], {Colour::LightRed, Colour::Black}, {14, 31}, {.centre = true});
    ShowAt(DoorState.BbsName, {Colour::LightCyan, Colour::Red}, {16, 33}, {.centre = true});
    ShowAt(ScreenTexts[20] + " " + SessionInfo.SysopName + " " + ScreenTexts[21],
           {Colour::White, Colour::Black}, {18, 33}, {.centre = true});
    if (ReminderSettings.ShowGoodUser)
        ShowAt(GoodUserLine(), {Colour::White, Colour::Black}, {19, 33}, {.centre = true});
}
