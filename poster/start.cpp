// NORVXMSG from start to end: the arguments, the configuration and its
// language, the pass lock, the log header, the screen, the journal, the
// pass, the journal rewritten and the summary.
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/files.h"
#include "platform/plain_screen.h"
#include "platform/runner.h"
#include "poster/norvxmsg.h"

LanguageTable ConfiguredTexts;
LanguageTable LetterTexts;

namespace {

// Line by line: a text of several lines keeps its line ends.
void Complain(const std::string& text) {
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        PlainScreenError((at == 0 ? "NORVXMSG: " : "") + text.substr(at, end - at));
    PlainScreenError((at == 0 ? "NORVXMSG: " : "") + text.substr(at));
}

// The configuration and its language; false when the program must end
// before REMIND.DAT is touched.
bool ReadConfiguration(ReminderSettingsRecord& settings) {
    const SettingsFileResult read = ReadSettingsFile(PosterConfigName, settings);
    if (!read.File) {
        Complain(std::string(PosterConfigName) + " could not be read: " + FileErrorText(read.File));
        return false;
    }
    if (read.Fault != SettingsFault::None) {
        Complain(std::string(PosterConfigName) +
                 " holds too few items: the message base, language, date style, sysop level"
                 " and log setting must follow the four framework lines");
        return false;
    }
    // A missing language gives empty texts; the reminders are still posted.
    LoadLanguage(settings.LanguageName, ConfiguredTexts, PosterTextCount);
    return true;
}

void LogOrComplain(bool logging, const std::vector<std::string>& lines) {
    if (!logging) return;
    if (const FileResult logged = AppendToLog(lines); !logged)
        Complain("NORVX.LOG could not be written: " + FileErrorText(logged));
}

// Files root made here would shut the door's users out of them, so root
// only works in a directory of its own.
bool RootInSomeoneElsesDirectory() {
    struct stat st;
    if (geteuid() != 0 || stat(".", &st) != 0 || st.st_uid == 0) return false;
    const passwd* owner = getpwuid(st.st_uid);
    const std::string name = owner ? owner->pw_name : std::to_string(st.st_uid);
    Complain("run as root in a directory owned by " + name +
             "; the files it writes would belong to root and the door could no longer change"
             " them. Run it as " + name + " (for example: sudo -u " + name + " norvxmsg)");
    return true;
}

// Held as long as the process runs; the file itself stays.
UniqueFd PassLock;

bool TakePassLock() {
    UniqueFd fd;
    if (const FileResult opened = OpenNoFollow(PassLockName, O_RDWR | O_CREAT | O_NONBLOCK, fd);
        !opened) {
        Complain(std::string(PassLockName) + " could not be opened: " +
                 FileErrorText(opened));
        return false;
    }
    if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        const FileResult locked = LastFileError();
        Complain(locked.error == EWOULDBLOCK
                     ? "another pass is running in this directory; this one ends without posting"
                     : std::string("cannot lock ") + PassLockName + ": " + std::strerror(locked.error));
        return false;
    }
    PassLock = std::move(fd);
    return true;
}

DueWindow WindowOfThisPass(const PosterArguments& args, const std::string& today,
                           const Journal& journal) {
    DueWindow window = CatchUpWindow(today, CatchUpStateOf(journal));
    if (args.Since) window.FirstDay = std::min(args.SinceDay, window.LastDay);
    return window;
}

// The journal keeps what a later pass can still need, and the day this one
// completed; the older catch-up file then has had its day.
bool CloseJournal(Journal& journal, const DueWindow& window, const PassResult& result) {
    if (result.Error.empty() && !result.Stopped) {
        journal.HasDone = true;
        journal.Done = CompletedDay(window, result);
    }
    if (const FileResult compacted = CompactJournal(journal, window.LastDay); !compacted) {
        Complain(std::string(JournalFileName) + " could not be rewritten: " +
                 FileErrorText(compacted) + "; what it holds stays");
        return false;
    }
    if (journal.HasDone) RemoveFile(LastPassFileName);
    return true;
}

int Finish(bool logging, Journal& journal, const DueWindow& window, const PassResult& result) {
    bool clean = result.Error.empty() && !result.Stopped;
    if (!result.Error.empty()) {
        Complain(result.Error);
        LogOrComplain(logging, {PassErrorLogLine(LogTimeNow(), result.Error)});
    }
    if (!CloseJournal(journal, window, result)) clean = false;
    LogOrComplain(logging, {SummaryLogLine(LogTimeNow(), result.Posted, result.NotPosted)});
    if (result.NotPosted > 0)
        Complain(std::to_string(result.NotPosted) + " reminder(s) not posted; the next pass tries again");
    PlainScreenLine(SummaryScreenLine(LogDateNow(), LogTimeNow(), result));
    return clean && result.NotPosted == 0 && result.Refused == 0 ? ExitAllPosted : ExitNotAllPosted;
}

// A journal that cannot be read as ours is never passed over: a pass
// without it could post again what it holds.
int OpenJournal(Journal& journal, bool logging) {
    std::string problem;
    const JournalRead read = ReadJournal(journal, problem, true);
    if (read == JournalRead::Read || read == JournalRead::Missing) return ExitAllPosted;
    if (read == JournalRead::Damaged)
        problem += "\nNothing was posted. Mend the line, or remove the file: without it a pass"
                   " looks at today only and may post again what it had recorded.";
    Complain(problem);
    LogOrComplain(logging, {PassErrorLogLine(LogTimeNow(), problem.substr(0, problem.find('\n')))});
    return read == JournalRead::Damaged ? ExitUsage : ExitNotAllPosted;
}

}  // namespace

int RunPoster(const std::vector<std::string>& argv) {
    PosterArguments args;
    std::string message;
    switch (ParsePosterArguments(argv, args, message)) {
        case ArgumentsOutcome::Help: std::fputs(message.c_str(), stdout); return ExitAllPosted;
        case ArgumentsOutcome::Bad:
            Complain(message.substr(0, message.size() - 1));
            return ExitUsage;
        case ArgumentsOutcome::Run: break;
    }
    if (args.List) return ListNextPass(LogDateNow());
    if (RootInSomeoneElsesDirectory()) return ExitUsage;
    ReminderSettingsRecord settings;
    if (!ReadConfiguration(settings)) return ExitUsage;
    if (!TakePassLock()) return ExitNotAllPosted;
    const bool logging = settings.LogActivity;
    if (logging) {
        if (const FileResult logged = AppendToLog(PosterHeaderLines(LogDateNow(), LogTimeNow()));
            !logged) {
            Complain("NORVX.LOG could not be written: " + FileErrorText(logged));
            return ExitNotAllPosted;
        }
    }
    PlainScreenClear();
    PlainScreenLine(ConfiguredTexts[43]);

    Journal journal;
    if (const int failed = OpenJournal(journal, logging)) return failed;
    PassOptions options;
    options.Window = WindowOfThisPass(args, LogDateNow(), journal);
    options.Logging = logging;
    options.TimeoutSeconds = args.TimeoutSeconds;
    options.PassJournal = &journal;
    options.Run = [&args](const std::string& command, const std::string& identity) {
        LimitedRunOptions run;
        run.TimeoutSeconds = args.TimeoutSeconds;
        run.Environment = {std::string(PostingIdName) + "=" + identity};
        run.ErrorHeadBytes = ReasonHeadBytes;
        return RunProgramLimited(PostingArguments(command), run);
    };
    return Finish(logging, journal, options.Window, RunPostingPass(options));
}
