// The reminder door NORVX: its screens, its check mode and its log entries,
// over what it shares with the poster in reminders/.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "language/language.h"
#include "platform/text.h"
#include "reminders/date_parts.h"
#include "reminders/list_items.h"
#include "reminders/log_lines.h"
#include "reminders/posting_command.h"
#include "reminders/remind_file.h"
#include "reminders/settings.h"

// What the door read from its items at start-up, and its languages.
extern ReminderSettingsRecord ReminderSettings;
extern LanguageTable ScreenTexts;
extern LanguageTable LogTexts;

// The door's reading of its items through the framework; a fault ends the
// program with the error report.
void ReadDoorSettings();

// --- the door's entries in the activity log (NORVX.LOG) ---
FileResult LogSessionStart();
FileResult LogInfoViewed();
FileResult LogReminderAdded(const std::string& style, const std::string& day,
                            const std::string& month, const std::string& year,
                            const std::string& message);
FileResult LogOwnReview();
FileResult LogAllReview();
FileResult LogReminderDeleted(const std::string& date, const std::string& message);
FileResult LogLanguageChange(const std::string& name);
FileResult LogSessionEnd();
// Outside the reviews a log failure goes to the general error report.
void LogOrReport(const FileResult& written);

// The title and status line keep the door's own historic number.
inline constexpr char NorvexVersion[] = "1.1";

// The configuration's directory when the door was started in another one
// (empty when it is this one, or cannot be told).
std::string ConfigurationDirectoryElsewhere(const std::string& configName);
std::string CurrentDirectory();

// --- norvx --check ---
struct SetupCheckOptions {
    std::string ConfigName;
    std::string DropFile;     // in place of the configuration's line 1
    std::string Node;         // for %PCBNODE% and %WCNODEID%
    bool CallerOnStdio = false;  // /FD
    bool Local = false;          // LOCAL: no drop file
};
// Awaits: the drop file is not there yet, as under a host that writes it
// for each session (shown as a warning).
enum class SetupVerdict { Ok, Warn, Awaits, Fail };
struct SetupFinding {
    SetupVerdict verdict;
    std::string text;
};
// Reads what the door reads at start-up, in the current directory, and
// writes nothing.
std::vector<SetupFinding> CheckSetup(const SetupCheckOptions& options);
// No fault: the door would start a session.
bool SetupWouldRun(const std::vector<SetupFinding>& findings);
// ... once the host has written the drop file.
bool SetupAwaitsDropFile(const std::vector<SetupFinding>& findings);

// The program's own words before any session: --help, --version, --check,
// a usage error. Returns the exit code, or -1 to run the door.
int DoorCommand(int argc, char** argv);

// --- screens ---
// Loads a language for the screens; false, with `table` not to be used,
// when a text the door shows is missing (files gone, cut short, an index
// with too few records).
bool LoadDoorLanguage(const std::string& name, LanguageTable& table);
void LoadStartupLanguage();
void ShowTitleScreen();
// The title screen without its continue prompt; TitleScreenCanFail says
// whether drawing it could end in the error report (GOODUSER.TXT, shown,
// does not read).
void DrawTitleScreen();
bool TitleScreenCanFail();
void ContinuePrompt();
// Its two halves: the prompt drawn, and the wait for a key (typed after
// the prompt: clear KeyBuffer before drawing it).
void ShowContinuePrompt();
void WaitToContinue();
[[noreturn]] void MainMenu();
void ShowInfoScreen();
void EnterReminder();
void ReviewOwnReminders();
void ReviewAllReminders();
void ChooseLanguage();
[[noreturn]] void ExitDoor();
[[noreturn]] void RunDoor(int argc, char** argv);
// The door's identity, OpenDoor and its items: the start of every session.
void StartDoorSession(int argc, char** argv);

// --- the log-on notice: norvx CONFIG /NOTICE[:days] ---
inline constexpr int DefaultNoticeDays = 7;
inline constexpr int MostNoticeDays = 366;
struct NoticeRequest {
    bool Wanted = false;
    int Days = DefaultNoticeDays;  // today and the days after it
    std::string Problem;           // a days value it cannot take
};
// Takes /NOTICE or /NOTICE:n out of `words`, whatever their case.
NoticeRequest TakeNoticeOption(std::vector<std::string>& words);
[[noreturn]] void RunNotice(int argc, char** argv, int days);

// Main-menu keys for a caller at `securityLevel`.
struct MenuKeys {
    bool SysopChoice;
    std::string SysopKey, ExitKey, LanguageKey;
};
MenuKeys MenuKeysFor(int32_t securityLevel, int32_t sysopLevel);
// The language menu: key letter to LanguageName, "" for no language.
std::string LanguageForKey(const std::string& answer);
