// Posting one due reminder: its log lines, the letter, the stored command
// run when it passes the form test, the letter deleted again.
#include <cerrno>
#include <cstring>
#include "platform/files.h"
#include "platform/plain_screen.h"
#include "poster/norvxmsg.h"

namespace {

std::string DosText(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

std::string Failure(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

const char* ReasonNotRun(CommandFault fault) {
    switch (fault) {
        case CommandFault::NotPostingCommand: return "the command is not a MSGFORM posting command";
        case CommandFault::RedirectsOrPipes: return "the command holds a redirection or pipe character";
        case CommandFault::None: break;
    }
    return "MSGFORM could not be started (not found on PATH, or not executable)";
}

}  // namespace

PostOutcome PostReminder(const ReminderRecord& record, const PassOptions& options,
                         std::string& error) {
    LoadLanguage(record.Language, LetterTexts, PosterTextCount);
    if (options.Logging) {
        if (const int e = AppendLogLines(PostingLogLines(LogTimeNow(), record))) {
            error = Failure("NORVX.LOG could not be written", e);
            return PostOutcome::NotRun;
        }
    }
    const std::string letter = DosText(LetterLines(LetterTexts, record.Message));
    if (const int e = WriteWholeFile(LetterFileName, letter)) {
        RemoveFile(LetterFileName);
        error = Failure("REMINDER.OUT could not be written", e);
        return PostOutcome::NotRun;
    }
    const CommandFault fault = CheckPostingCommand(record.Command);
    const bool ran = fault == CommandFault::None && options.Run(record.Command) >= 0;
    const int removed = RemoveFile(LetterFileName);
    if (removed != 0 && removed != ENOENT)
        error = Failure("REMINDER.OUT could not be deleted", removed);
    if (ran) return PostOutcome::Posted;

    const std::string reason = ReasonNotRun(fault);
    PlainScreenError("NORVXMSG: the reminder for " + RecipientOf(record.Command) +
                     " was not posted: " + reason);
    if (options.Logging && error.empty()) {
        if (const int e = AppendLogLines({NotPostedLogLine(reason)}))
            error = Failure("NORVX.LOG could not be written", e);
    }
    return PostOutcome::NotRun;
}
