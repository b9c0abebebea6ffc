// Posting one due reminder: its log lines, the letter, the stored command
// run when it passes the form test, the letter deleted again. Only a run
// that ends with status 0 counts as posted; status 3 is a refusal for good.
#include <cerrno>
#include <cstring>
#include "platform/files.h"
#include "platform/plain_screen.h"
#include "poster/norvxmsg.h"

namespace {

// Every line, the last one too, ends in CR LF.
std::string DosText(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

std::string Failure(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

// Call it only with a real fault: any value but NotPostingCommand, None included, gets the
// redirection text.
const char* ReasonRefused(CommandFault fault) {
    if (fault == CommandFault::NotPostingCommand) return "the command is not a MSGFORM posting command";
    return "the command holds a redirection or pipe character";
}

// Status is read by the way the run ended: an exit status after Exited, a signal number after
// Signalled. The seconds only fill in the wording; the limit itself is applied by options.Run.
std::string ReasonFailed(const ProgramRun& run, int timeoutSeconds) {
    switch (run.How) {
        case ProgramRun::Ending::NotStarted:
            return "MSGFORM could not be started (not found on PATH, or not executable)";
        case ProgramRun::Ending::Exited:
            return "MSGFORM ended with exit status " + std::to_string(run.Status);
        case ProgramRun::Ending::Signalled:
            return "MSGFORM was ended by signal " + std::to_string(run.Status) + " (" +
                   strsignal(run.Status) + ")";
        case ProgramRun::Ending::TimedOut:
            return "MSGFORM did not end within " + std::to_string(timeoutSeconds) +
                   " seconds and was killed";
        case ProgramRun::Ending::Interrupted:
            return "the poster was asked to stop while MSGFORM ran; MSGFORM was killed";
    }
    return "";
}

bool Succeeded(const ProgramRun& run) {
    return run.How == ProgramRun::Ending::Exited && run.Status == 0;
}

// How must be tested as well as Status, since a run ended by signal 3 also carries a 3 and is no
// refusal.
bool RefusedForGood(const ProgramRun& run) {
    return run.How == ProgramRun::Ending::Exited && run.Status == RefusedForGoodStatus;
}

// MSGFORM's own line says why; the reason is kept short and on one line.
std::string RefusalOf(const LimitedRun& run) {
    const size_t text = run.ErrorHead.find_first_not_of(" \t\r\n");
    // With nothing but blanks in the error output, the exit status serves as the reason, so the
    // journal entry is not left without one.
    if (text == std::string::npos)
        return "MSGFORM ended with exit status " + std::to_string(RefusedForGoodStatus);
    return JournalReason(run.ErrorHead.substr(text));
}

// An error already set, such as a letter that could not be deleted, is kept and the log line
// skipped. The outcome stays Refused even then, so the pass still records it in the journal before
// it ends.
PostOutcome Refuse(const ReminderRecord& record, const PassOptions& options, std::string& error,
                   const std::string& reason) {
    PlainScreenError("NORVXMSG: the reminder for " + RecipientOf(record.Command) +
                     " was refused for good and is not tried again: " + reason);
    if (options.Logging && error.empty()) {
        if (const int e = AppendLogLines({RefusedLogLine(reason)}))
            error = Failure("NORVX.LOG could not be written", e);
    }
    return PostOutcome::Refused;
}

}  // namespace

PostOutcome PostReminder(const ReminderRecord& record, const std::string& identity,
                         const PassOptions& options, std::string& error, std::string& reason) {
    LoadLanguage(record.Language, LetterTexts, PosterTextCount);
    if (options.Logging) {
        // Logged before anything is posted: when the log fails, nothing has gone out, and the
        // occurrence stays without a journal entry for a later pass.
        if (const int e = AppendLogLines(PostingLogLines(LogTimeNow(), record))) {
            error = Failure("NORVX.LOG could not be written", e);
            return PostOutcome::NotPosted;
        }
    }
    // A stored line never changes: one that fails the test always will.
    const CommandFault fault = CheckPostingCommand(record.Command);
    if (fault != CommandFault::None) {
        reason = ReasonRefused(fault);
        return Refuse(record, options, error, reason);
    }
    if (const int e = WriteLetterFile(DosText(LetterLines(LetterTexts, record.Message)),
                                      LetterNameOf(record.Command))) {
        // The write may have failed halfway, or at the second name with the first in place, so
        // whatever is there is cleared. The write error is the one reported.
        RemoveLetterFiles();
        error = Failure("REMINDER.OUT could not be written", e);
        return PostOutcome::NotPosted;
    }
    const LimitedRun run = options.Run(record.Command, identity);
    // Done before the outcome is judged, so the letter goes however the run ended. A letter
    // already gone is no error.
    const int removed = RemoveLetterFiles();
    if (removed != 0 && removed != ENOENT) error = Failure("REMINDER.OUT could not be deleted", removed);
    // Holds even with a deletion error set: the caller first records the posting, then ends the
    // pass, so the next pass does not post it twice.
    if (Succeeded(run.Run)) return PostOutcome::Posted;
    if (RefusedForGood(run.Run)) {
        reason = RefusalOf(run);
        return Refuse(record, options, error, reason);
    }
    // From here on the outcome may change on another try, so the reason goes to the screen and the
    // log but not into the journal.
    reason = ReasonFailed(run.Run, options.TimeoutSeconds);

    PlainScreenError("NORVXMSG: the reminder for " + RecipientOf(record.Command) +
                     " was not posted: " + reason);
    if (options.Logging && error.empty()) {
        if (const int e = AppendLogLines({NotPostedLogLine(reason)}))
            error = Failure("NORVX.LOG could not be written", e);
    }
    // Only a request to stop ends the pass here. After a timeout, a signal or another exit status
    // it goes on to the next occurrence, unless error is set.
    return run.Run.How == ProgramRun::Ending::Interrupted ? PostOutcome::Stopped
                                                          : PostOutcome::NotPosted;
}
