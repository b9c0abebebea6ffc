// The door's start-up order, from its identity to the main menu.
#include <utility>
#include "door/norvx.h"
#include "framework/vestra.h"
#include "terminal/line_output.h"

LanguageTable ScreenTexts;
LanguageTable LogTexts;

namespace {

// The highest text number the door shows or logs; 63 is the poster's.
constexpr int LastDoorText = 62;

std::string ConfigurationName;

// An error's detail goes to NORVX.LOG when the configuration logs activity,
// also when the error comes before the door has read its items.
void LogErrorDetail(const std::string& line) {
    ReminderSettingsRecord settings;
    const SettingsFileResult read = ReadSettingsFile(ConfigurationName, settings);
    if (read.Fault != SettingsFault::None || !read.File) return;
    if (settings.LogActivity) AppendToLog({LogEventLine(LogTimeNow(), line)});
}

}  // namespace

bool LoadDoorLanguage(const std::string& name, LanguageTable& table) {
    const int loaded = LoadLanguage(name, table, LanguageTextCount);
    if (loaded == LanguageTextCount) return true;
    if (loaded < LastDoorText) return false;
    LanguageTable used;
    return LoadLanguage(name, used, LastDoorText) == LastDoorText;
}

namespace {

// Read while the caller's terminal answers its query; taken into use only
// after it, where a failure is reported as before.
struct {
    bool read = false;
    bool usable = false;
    LanguageTable texts, logTexts;
} StartupLanguage;

// The log's labels are the same texts, read once: both tables start empty,
// and a load fills a table from its files alone.
void ReadStartupLanguage() {
    StartupLanguage.usable = LoadDoorLanguage(ReminderSettings.LanguageName, StartupLanguage.texts);
    StartupLanguage.logTexts = StartupLanguage.texts;
    StartupLanguage.read = true;
}

// The title and its prompt, drawn while the terminal answers when nothing
// in them can go wrong; the same texts are taken into use again after the
// answer.
bool DrawTitleAhead() {
    if (!StartupLanguage.usable || TitleScreenCanFail()) return false;
    ScreenTexts = StartupLanguage.texts;
    DrawTitleScreen();
    ShowContinuePrompt();
    return true;
}

}  // namespace

// Going on with empty texts would show the caller blank screens.
void LoadStartupLanguage() {
    SetErrorLocation(0);
    if (!StartupLanguage.read) ReadStartupLanguage();
    StartupLanguage.read = false;
    const std::string& name = ReminderSettings.LanguageName;
    if (!StartupLanguage.usable) {
        const std::string home = ConfigurationDirectoryElsewhere(ConfigurationName);
        if (!home.empty())
            RaiseErrorAbout(ErrorCode::FileNotFound,
                            "the language " + name + ": the door was started in " +
                                CurrentDirectory() + ", not in its directory " + home +
                                " where its configuration lies");
        RaiseErrorAbout(ErrorCode::FileNotFound,
                        "the language " + name + ": " + name + ".cpl and " + name +
                            ".idx are not both in the door's directory, or lack texts");
    }
    ScreenTexts = std::move(StartupLanguage.texts);
    LogTexts = std::move(StartupLanguage.logTexts);
}

void StartDoorSession(int argc, char** argv) {
    DoorTitle = "Norvex";
    DoorVersion = std::string(" v") + NorvexVersion;
    ConfigurationName = ReadCommandWords(std::vector<std::string>(argv + 1, argv + argc)).FirstWord;
    SetErrorLogHook(LogErrorDetail);
    OpenDoor(argc, argv);
    ReadDoorSettings();
}

void RunDoor(int argc, char** argv) {
    StartDoorSession(argc, argv);
    const bool titleDrawn =
        DetectTerminal({.meanwhile = ReadStartupLanguage, .drawAhead = DrawTitleAhead});
    DoorState.HighAsciiAllowed = true;
    SetErrorLocation(0);
    LoadStartupLanguage();
    // An error report before the title is kept ends the session with
    // nothing of it sent, as before the title was drawn.
    if (ReminderSettings.LogActivity) LogOrReport(LogSessionStart());
    if (titleDrawn) {
        LineOutputKeep();
        KeyBuffer.clear();
        WaitToContinue();
    } else {
        ShowTitleScreen();
    }
    MainMenu();
}
