// The batch poster NORVXMSG: one pass over REMIND.DAT that posts every
// reminder due today through its stored MSGFORM line.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "door/norvx.h"
#include "language/language.h"

constexpr int PosterTextCount = 60;
inline const char* const PosterConfigName = "NORVX.CFG";
inline const char* const LetterFileName = "REMINDER.OUT";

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

// --- the stored command ---
enum class CommandFault { None, NotPostingCommand, RedirectsOrPipes };
// None when the line has the door's form ("MSGFORM /LTR:reminder.out
// /MSG:..." and what follows) and holds no <, > or |.
CommandFault CheckPostingCommand(const std::string& command);

// --- the letter ---
// REMINDER.OUT's fifteen lines, texts 40-42 from `texts`.
std::vector<std::string> LetterLines(const LanguageTable& texts, const std::string& message);

// --- log lines ---
std::vector<std::string> PosterHeaderLines(const std::string& date, const std::string& time);
std::vector<std::string> PostingLogLines(const std::string& time, const ReminderRecord& record);
std::string NotPostedLogLine(const std::string& reason);
std::string PassErrorLogLine(const std::string& time, const std::string& what);
std::string SummaryLogLine(const std::string& time, int posted);

// --- the pass ---
struct PassOptions {
    std::string Today;  // MM-DD-YYYY
    bool Logging = false;
    // Starts a checked command line and waits; -1 when it could not start.
    std::function<int(const std::string&)> Run;
};

struct PassResult {
    int Posted = 0;
    // Empty for a completed pass (also a missing REMIND.DAT, which is no
    // error); otherwise what ended it, and REMIND.DAT is as it was.
    std::string Error;
};

enum class PostOutcome { Posted, NotRun };
// Posts one due reminder: its log lines, the letter, the command, the letter
// deleted. NotRun when the command failed the form test or could not be
// started. `error` is set when a file could not be written or deleted,
// which ends the pass.
PostOutcome PostReminder(const ReminderRecord& record, const PassOptions& options,
                         std::string& error);

// The pass: posts what is due, then drops the dated reminders that were
// posted from REMIND.DAT as it is by then, so reminders saved meanwhile stay.
PassResult RunPostingPass(const PassOptions& options);

// The whole program; always exit code 0.
int RunPoster();
