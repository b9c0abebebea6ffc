// The batch poster NORVXMSG: one pass over REMIND.DAT that posts every
// reminder due today through its stored MSGFORM line.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "language/language.h"
#include "platform/runner.h"
#include "platform/text.h"
#include "reminders/list_items.h"
#include "reminders/log_lines.h"
#include "reminders/posting_command.h"
#include "reminders/remind_file.h"
#include "reminders/settings.h"

constexpr int PosterTextCount = 60;
inline const char* const PosterConfigName = "NORVX.CFG";
inline const char* const LetterFileName = "REMINDER.OUT";
// Held (flock) for a whole pass, so that two passes never share the letter.
inline const char* const PassLockName = "NORVXMSG.LCK";
// One DOS line, MM-DD-YYYY: the day the next pass looks back to.
inline const char* const LastPassFileName = "NORVXMSG.LST";
inline const char* const LastPassTempName = "NORVXMSG.LS$";
constexpr int DefaultPostingTimeout = 120;  // seconds
constexpr int LongestCatchUp = 31;          // days before today

// The configured table (screen and log texts) and the letter table (the
// language of the reminder being posted).
extern LanguageTable ConfiguredTexts;
extern LanguageTable LetterTexts;

// --- due test ---
enum class DueKind { NotDue, Dated, Monthly };
// `dateItem` is the record's date line read as a list item, `today` the date
// as MM-DD-YYYY. Both stored forms are understood: month-day-year (ALL-dd-y
// monthly) and day.month.year (dd.ALL.y monthly).
DueKind DueToday(const std::string& dateItem, const std::string& today);

// Days counted from 1 January 1970, so that dates compare and subtract.
// False for a text that is not a real date in MM-DD-YYYY form.
bool DayNumberOf(const std::string& mmddyyyy, long& day);
std::string DateOfDay(long day);  // MM-DD-YYYY

// The dated reminders of FirstDay up to Today are due; monthly ones of
// Today's day of the month only.
struct DueWindow {
    std::string Today;  // MM-DD-YYYY
    long FirstDay = 0, LastDay = 0;
};
DueWindow WindowOfToday(const std::string& today);
DueKind DueWithin(const std::string& dateItem, const DueWindow& window);

struct PassResult;

// --- catch-up ---
enum class LastPassState { Read, Missing, Unreadable };
LastPassState ReadLastPass(long& day);
int WriteLastPass(long day);  // 0 or an errno value
// A first run (or a day after today, the clock set back) looks at today
// alone; otherwise from the recorded day, at most LongestCatchUp days back.
// The recorded day itself is looked at again: what was saved after that
// pass, or failed in it, is still due.
DueWindow CatchUpWindow(const std::string& today, LastPassState state, long lastDay);
// The day to record after a completed pass: today when everything due was
// posted, else the first day it looked at, so that those are tried again.
long NextLastPass(const DueWindow& window, const PassResult& result);

// --- the stored command ---
enum class CommandFault { None, NotPostingCommand, RedirectsOrPipes };
// None when the line has the door's form ("MSGFORM /LTR:reminder.out
// /MSG:..." and what follows) and holds no <, > or |.
CommandFault CheckPostingCommand(const std::string& command);
// The words the program is given: split at blanks up to the first "/TO:",
// whose recipient stays one word with its blanks as stored.
std::vector<std::string> PostingArguments(const std::string& command);

// --- the letter ---
// REMINDER.OUT's fifteen lines, texts 40-42 from `texts`.
std::vector<std::string> LetterLines(const LanguageTable& texts, const std::string& message);
// The name after the command's /LTR: when it is REMINDER.OUT in another
// case (the door's "reminder.out"); "" for anything else, never a path.
std::string LetterNameOf(const std::string& command);
// Writes REMINDER.OUT as a fresh file of our own: every older entry of that
// name (in any case) removed first, never a link followed. Linked as
// `alsoAs` too (LetterNameOf): one file, two names. 0 or an errno.
int WriteLetterFile(const std::string& bytes, const std::string& alsoAs = "");
// Removes the letter under every name of it; 0 or an errno value.
int RemoveLetterFiles();

// --- log lines ---
std::vector<std::string> PosterHeaderLines(const std::string& date, const std::string& time);
std::vector<std::string> PostingLogLines(const std::string& time, const ReminderRecord& record);
std::string NotPostedLogLine(const std::string& reason);
std::string PassErrorLogLine(const std::string& time, const std::string& what);
std::string SummaryLogLine(const std::string& time, int posted, int notPosted = 0);

// --- the pass ---
struct PassOptions {
    DueWindow Window;
    bool Logging = false;
    int TimeoutSeconds = DefaultPostingTimeout;  // for the log's words; Run applies it
    // Starts a checked command line and waits for it.
    std::function<ProgramRun(const std::string&)> Run;
};

struct PassResult {
    int Posted = 0;
    int NotPosted = 0;
    bool Stopped = false;  // asked to end while a posting ran
    // Empty for a completed pass (also a missing REMIND.DAT, which is no
    // error); otherwise what ended it, and REMIND.DAT is as it was.
    std::string Error;
};

enum class PostOutcome { Posted, NotPosted, Stopped };
// Posts one due reminder: its log lines, the letter, the command, the letter
// deleted. Posted only when the program ran and ended with status 0.
// `error` is set when a file could not be written or deleted, which ends
// the pass.
PostOutcome PostReminder(const ReminderRecord& record, const PassOptions& options,
                         std::string& error);

// The pass: posts what is due, then drops the dated reminders that were
// posted from REMIND.DAT as it is by then, so reminders saved meanwhile stay.
PassResult RunPostingPass(const PassOptions& options);

// The whole program with its arguments. Exit codes: 0 everything due was
// posted, 1 something was not (or the pass could not run), 2 usage or
// configuration.
constexpr int ExitAllPosted = 0;
constexpr int ExitNotAllPosted = 1;
constexpr int ExitUsage = 2;
int RunPoster(const std::vector<std::string>& args);

inline const char* const PosterVersion = "1.1";
struct PosterArguments {
    int TimeoutSeconds = DefaultPostingTimeout;
    bool Since = false;
    long SinceDay = 0;
};
enum class ArgumentsOutcome { Run, Help, Bad };
// Help: `message` is the text asked for (--help, --version); Bad: what is wrong.
ArgumentsOutcome ParsePosterArguments(const std::vector<std::string>& args,
                                      PosterArguments& parsed, std::string& message);
