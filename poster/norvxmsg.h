// The batch poster NORVXMSG: one pass over REMIND.DAT that posts every
// reminder due today through its stored MSGFORM line.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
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
// An earlier version's catch-up day, read until the journal holds one.
inline const char* const LastPassFileName = "NORVXMSG.LST";
// What was posted or refused for good, and the last day completed.
inline const char* const JournalFileName = "NORVXMSG.JNL";
inline const char* const JournalTempName = "NORVXMSG.JN$";
inline const char* const JournalHeader = "NORVXMSG JOURNAL 1";
// MSGFORM finds the occurrence's identity under this name.
inline const char* const PostingIdName = "NORVX_POSTING_ID";
constexpr int IdentityHashDigits = 16;
// MSGFORM's answer for a refusal that waiting will not change.
constexpr int RefusedForGoodStatus = 3;
// How much of MSGFORM's error output is kept for the reason.
constexpr size_t ReasonHeadBytes = 1024;
constexpr int DefaultPostingTimeout = 120;  // seconds
constexpr int LongestCatchUp = 31;          // days before today

// The configured table (screen and log texts) and the letter table (the
// language of the reminder being posted).
extern LanguageTable ConfiguredTexts;
extern LanguageTable LetterTexts;

// --- due test ---
// Both stored forms of a date line are understood: month-day-year (ALL-dd-y
// monthly) and day.month.year (dd.ALL.y monthly).

// Days counted from 1 January 1970, so that dates compare and subtract.
// False for a text that is not a real date in MM-DD-YYYY form.
bool DayNumberOf(const std::string& mmddyyyy, long& day);
std::string DateOfDay(long day);  // MM-DD-YYYY

// Dated reminders of FirstDay up to LastDay (today) are due, monthly ones
// of MonthlyFirstDay up to LastDay.
struct DueWindow {
    std::string Today;  // MM-DD-YYYY
    long FirstDay = 0, LastDay = 0, MonthlyFirstDay = 0;
};
DueWindow WindowOfToday(const std::string& today);
// The days of the window a date line (read as a list item) falls due on,
// oldest first: a dated line's own day, a monthly line's day in every month
// that has it.
std::vector<long> DueDaysWithin(const std::string& dateItem, const DueWindow& window);
// A dated line (of either form) as its day.
bool DatedDay(const std::string& dateItem, long& day);
// Why a date line can never fall due (no such day, no known form, a year
// too far away); "" when it can.
std::string NeverDueReason(const std::string& dateItem, long today);

struct PassResult;

// --- identities and the journal ---
std::string Sha256Hex(const std::string& bytes);
// "YYYYMMDD-" and 16 hex digits of the record's four lines: the same for
// identical records, in every process.
std::string PostingIdentity(long day, const ReminderRecord& record);

enum class JournalMark { Posted, Refused };
struct JournalEntry {
    std::string Identity;
    JournalMark Mark = JournalMark::Posted;
    long Day = 0;        // the day the occurrence was due for
    std::string Reason;  // of a refusal
};
struct Journal {
    bool HasDone = false;
    long Done = 0;  // the last day a pass completed
    std::vector<JournalEntry> Entries;
    std::unordered_map<std::string, size_t> ByIdentity;
    std::set<long> PostedDays;
};
enum class JournalRead { Read, Missing, Damaged, Failed };
// `problem` names the file (and the line, for Damaged). With `mendTornEnd`
// a last line without its end (an append cut off) is cut away.
JournalRead ReadJournal(Journal& journal, std::string& problem, bool mendTornEnd);
const JournalEntry* FindEntry(const Journal& journal, const std::string& identity);
void RememberEntry(Journal& journal, const JournalEntry& entry);
// Appends one line, flushed to disk; 0 or an errno value.
int AppendJournal(Journal& journal, const JournalEntry& entry);
// Replaces the file whole with what a pass from `today` on can still need.
int CompactJournal(const Journal& journal, long today);
// One line of printable text, bounded, from what MSGFORM said.
std::string JournalReason(const std::string& text);

// --- catch-up ---
struct CatchUpState {
    enum class Source { None, Journal, LastPassFile } From = Source::None;
    long Day = 0;
};
CatchUpState CatchUpStateOf(const Journal& journal);
// A first run (or a day after today, the clock set back) looks at today
// alone; otherwise from the day after the last completed one, at most
// LongestCatchUp days back.
DueWindow CatchUpWindow(const std::string& today, const CatchUpState& state);
// The last completed day after a pass: yesterday when nothing was left
// unposted, else the day before the first one left.
long CompletedDay(const DueWindow& window, const PassResult& result);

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
std::string RefusedLogLine(const std::string& reason);
// The line a pass prints on standard output, for cron's log.
std::string SummaryScreenLine(const std::string& date, const std::string& time,
                              const PassResult& result);

// --- the pass ---
struct PassOptions {
    DueWindow Window;
    bool Logging = false;
    int TimeoutSeconds = DefaultPostingTimeout;  // for the log's words; Run applies it
    Journal* PassJournal = nullptr;
    // Starts a checked command line with the occurrence's identity and
    // waits for it.
    std::function<LimitedRun(const std::string& command, const std::string& identity)> Run;
};

struct PassResult {
    int Posted = 0;
    int NotPosted = 0;
    int Refused = 0;             // for good, recorded in this pass
    long FirstNotPostedDay = 0;  // when NotPosted > 0
    bool Stopped = false;  // asked to end while a posting ran
    // Empty for a completed pass (also a missing REMIND.DAT, which is no
    // error); otherwise what ended it, and REMIND.DAT is as it was.
    std::string Error;
};

enum class PostOutcome { Posted, NotPosted, Refused, Stopped };
// Posts one due occurrence: its log lines, the letter, the command, the
// letter deleted. Posted only when the program ran and ended with status 0;
// Refused, with the `reason`, for status 3 and for a stored line that fails
// the form test (it never changes). `error` is set when a file
// could not be written or deleted, which ends the pass.
PostOutcome PostReminder(const ReminderRecord& record, const std::string& identity,
                         const PassOptions& options, std::string& error, std::string& reason);

// The pass: posts every occurrence of the window the journal does not hold,
// recording each in it, then drops from REMIND.DAT (as it is by then, so
// reminders saved meanwhile stay) every dated reminder the journal holds as
// posted.
PassResult RunPostingPass(const PassOptions& options);

// --- what the next pass would do ---
// Prints it on standard output; changes no file.
int ListNextPass(const std::string& today);

// The whole program with its arguments. Exit codes: 0 everything due was
// posted, 1 something was not (or the pass could not run), 2 usage or
// configuration.
constexpr int ExitAllPosted = 0;
constexpr int ExitNotAllPosted = 1;
constexpr int ExitUsage = 2;
int RunPoster(const std::vector<std::string>& args);

struct PosterArguments {
    int TimeoutSeconds = DefaultPostingTimeout;
    bool List = false;
    bool Since = false;
    long SinceDay = 0;
};
enum class ArgumentsOutcome { Run, Help, Bad };
// Help: `message` is the text asked for (--help, --version); Bad: what is wrong.
ArgumentsOutcome ParsePosterArguments(const std::vector<std::string>& args,
                                      PosterArguments& parsed, std::string& message);
