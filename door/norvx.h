// The reminder door NORVX: settings, REMIND.DAT, the posting command, the
// activity log and the screens. The batch poster shares the first four.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "language/language.h"

// --- settings (the door's six items of the configuration file) ---
struct ReminderSettingsRecord {
    std::string MessageBase;
    std::string LanguageName;
    std::string DateStyle;
    int32_t SysopLevel = 0;
    std::string LogActivity;
    std::string ShowGoodUser;
};

extern ReminderSettingsRecord ReminderSettings;
extern LanguageTable ScreenTexts;
extern LanguageTable LogTexts;

// One item of a comma-separated list that may run over lines: leading
// blanks skipped, ends at a comma or the line's end, a quoted item may hold
// commas. `line`/`column` say where reading goes on. False when no line is
// left.
bool NextListItem(const std::vector<std::string>& lines, size_t& line, size_t& column,
                  std::string& item);
// The first item of one line (how the poster reads a date line).
std::string ListItemOf(const std::string& line);

enum class SettingsFault { None, TooFewItems, BadSysopLevel, BadDateStyle };

// The six items from the lines after the framework's lines.
SettingsFault ParseReminderSettings(const std::vector<std::string>& lines,
                                    ReminderSettingsRecord& settings);
// A whole configuration file: its four framework lines (six when line 1
// names GTUSER.BBS) taken as whole lines, then the items as far as
// LogActivity. For the poster, which uses none of the others, so the level
// and the date style are not checked; `error` is an errno value when the
// file could not be read.
SettingsFault ReadSettingsFile(const std::string& name, ReminderSettingsRecord& settings,
                               int& error);
const char* SettingsFaultText(SettingsFault fault);
// The error number the door ends with for a fault.
int16_t SettingsFaultCode(SettingsFault fault);
// "Y" after upper-casing.
bool IsYes(const std::string& setting);
// The door's reading of its items through the framework; a fault ends the
// program with the error report.
void ReadDoorSettings();

// --- REMIND.DAT ---
struct ReminderRecord {
    std::string Date;
    std::string Language;
    std::string Command;
    std::string Message;
};

enum class ReminderFileStatus { Ok, Missing, CutShort, Failed };

inline const char* const ReminderFileName = "REMIND.DAT";
inline const char* const ReminderTempName = "REMIND.TMP";
inline const char* const ReminderLockName = "REMIND.LCK";

// The identity of a record's four lines: equal records have equal keys.
// Keyed afresh in every process, so no caller can shape a record whose key
// matches somebody else's.
struct ReminderKey {
    uint64_t Hash;
    size_t Quick;  // of the message alone: a cheap first test, never the last
};
ReminderKey KeyOf(const ReminderRecord& record);

std::string FormatReminders(const std::vector<ReminderRecord>& records);

// REMIND.DAT as it was when opened, read one record at a time with no lock
// held: its bytes up to `End` never change (saves go after them, a rewrite
// makes a new file). A trailing DOS end-of-file mark and trailing empty lines
// are no part of it.
struct ReminderSnapshot {
    int Fd = -1;
    int64_t End = 0;
    int64_t ReadTo = 0;
    int64_t WholeLinesLeft = 0;
    std::string Buffer;
    size_t Pos = 0;
    ReminderSnapshot() = default;
    ReminderSnapshot(const ReminderSnapshot&) = delete;
    ReminderSnapshot& operator=(const ReminderSnapshot&) = delete;
    ~ReminderSnapshot();
};
// Opens it under the lock. With `countFirst`, CutShort says at once that the
// line count is no multiple of four; the whole records before the cut can
// still be read (the poster posts them). Without it, the cut is found at
// the end: NextReminder then ends with `error` EBADMSG. `error` is an errno
// value for Failed.
ReminderFileStatus OpenReminderSnapshot(ReminderSnapshot& snapshot, int& error,
                                        bool countFirst = true);
// The same without the lock, whose file it would create: for a look that
// must change nothing. A save under way may show as a cut at the end.
ReminderFileStatus OpenReminderSnapshotUnlocked(ReminderSnapshot& snapshot, int& error);
// The next whole record; false at the end, or on a read error (`error` set).
bool NextReminder(ReminderSnapshot& snapshot, ReminderRecord& record, int& error);

// Each takes the lock beside REMIND.DAT for its own duration only; `error`
// is an errno value for Failed. ReadReminderFile holds every record: for
// tests and small files.
ReminderFileStatus ReadReminderFile(std::vector<ReminderRecord>& records, int& error);
int CreateReminderFile();
// A save first drops a trailing end-of-file mark and empty lines, and is
// refused (EBADMSG) when the file does not end on a record boundary.
int AppendReminder(const ReminderRecord& record);
// Reads the file as it is now, keeps what `keep` says and replaces the file
// (no replace when every record is kept).
ReminderFileStatus RewriteReminderFile(const std::function<bool(const ReminderRecord&)>& keep,
                                       int& error);
// Drops one stored copy per entry of `deleted` from the file as it is now;
// records saved meanwhile stay. Nothing is written when `deleted` is empty.
// Work done between reading a record and this call (a caller deciding, a
// posting program running) holds no lock.
ReminderFileStatus DeleteReminders(const std::vector<ReminderKey>& deleted, int& error);
ReminderFileStatus DeleteReminders(const std::vector<ReminderRecord>& deleted, int& error);

// --- date parts ---
// BASIC's VAL: blanks skipped, sign, digits, one decimal point; 0 when the
// text does not start with a number.
double NumericValue(const std::string& text);
// 1-9 become "01"-"09", 99 becomes "ALL" (months only), anything else stays.
std::string MonthPart(const std::string& typed);
std::string DayPart(const std::string& typed);
// False for a part that would not read back as itself from REMIND.DAT.
bool DatePartStorable(const std::string& part);
std::string DateLine(const std::string& style, const std::string& day,
                     const std::string& month, const std::string& year);
bool DateStyleKnown(const std::string& style);

// --- posting command ---
std::string PostingCommand(const std::string& messageBase, const std::string& recipient);
// The text after the first "/TO:", at most 30 characters.
std::string RecipientOf(const std::string& command);
// A caller's own reminder: his exact name anywhere in the recipient, the
// whole text after the first "/TO:".
bool AddressedTo(const std::string& fullName, const std::string& command);
// False for a typed name the door refuses to store.
bool RecipientNameAllowed(const std::string& name);
std::string UpperCased(std::string text);

// --- activity log (NORVX.LOG) ---
std::string LogSeparatorLine();
std::string LogHeaderLine(const std::string& date, const std::string& time,
                          const std::string& text);
std::string LogEventLine(const std::string& time, const std::string& text);
std::string LogDetailLine(const std::string& text);
std::string LogDateNow();   // MM-DD-YYYY
std::string LogTimeNow();   // HH:MM:SS
// Opens NORVX.LOG for appending, writes the lines with CR LF, closes it.
// Returns 0 or an errno value.
int AppendLogLines(const std::vector<std::string>& lines);

int LogSessionStart();
int LogInfoViewed();
int LogReminderAdded(const std::string& style, const std::string& day,
                     const std::string& month, const std::string& year,
                     const std::string& message);
int LogOwnReview();
int LogAllReview();
int LogReminderDeleted(const std::string& date, const std::string& message);
int LogLanguageChange(const std::string& name);
int LogSessionEnd();
// Outside the reviews a log failure goes to the general error report.
void LogOrReport(int error);

inline constexpr char NorvexVersion[] = "1.1";

// --- norvx --check ---
struct SetupCheckOptions {
    std::string ConfigName;
    std::string DropFile;     // in place of the configuration's line 1
    std::string Node;         // for %PCBNODE% and %WCNODEID%
    bool CallerOnStdio = false;  // /FD
    bool Local = false;          // LOCAL: no drop file
};
enum class SetupVerdict { Ok, Warn, Fail };
struct SetupFinding {
    SetupVerdict verdict;
    std::string text;
};
// Reads what the door reads at start-up, in the current directory, and
// writes nothing.
std::vector<SetupFinding> CheckSetup(const SetupCheckOptions& options);
// No fault: the door would start a session.
bool SetupWouldRun(const std::vector<SetupFinding>& findings);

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
void ContinuePrompt();
[[noreturn]] void MainMenu();
void ShowInfoScreen();
void EnterReminder();
void ReviewOwnReminders();
void ReviewAllReminders();
void ChooseLanguage();
[[noreturn]] void ExitDoor();
[[noreturn]] void RunDoor(int argc, char** argv);

// Main-menu keys for a caller at `securityLevel`.
struct MenuKeys {
    bool SysopChoice;
    std::string SysopKey, ExitKey, LanguageKey;
};
MenuKeys MenuKeysFor(int32_t securityLevel, int32_t sysopLevel);
// The language menu: key letter to LanguageName, "" for no language.
std::string LanguageForKey(const std::string& answer);
