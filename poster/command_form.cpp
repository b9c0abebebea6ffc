// The test a stored line passes before it is run. The line is never given
// to a shell, so a name typed by a caller cannot start anything; this keeps
// it to the posting program and to the door's own switches.
#include "poster/norvxmsg.h"

namespace {

// What the door writes before the message base. DOS programs read their
// name and switches blind to case, so a hand-edited line may be lower case.
constexpr const char* CommandStart = "MSGFORM /LTR:REMINDER.OUT /MSG:";

}  // namespace

CommandFault CheckPostingCommand(const std::string& command) {
    const std::string start(CommandStart);
    if (UpperCased(command.substr(0, start.size())) != start)
        return CommandFault::NotPostingCommand;
    if (command.find_first_of("<>|") != std::string::npos) return CommandFault::RedirectsOrPipes;
    return CommandFault::None;
}
