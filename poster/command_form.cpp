// The test a stored line passes before it is run. The line is never given
// to a shell, so a name typed by a caller cannot start anything; this keeps
// it to the posting program and to the door's own switches.
#include <algorithm>

#include "poster/norvxmsg.h"

namespace {

// What the door writes before the message base. DOS programs read their
// name and switches blind to case, so a hand-edited line may be lower case.
constexpr const char* CommandStart = "MSGFORM /LTR:REMINDER.OUT /MSG:";

}  // namespace

CommandFault CheckPostingCommand(const std::string& command) {
    const std::string start(CommandStart);
    if (UpperCase(command.substr(0, start.size())) != start)
        return CommandFault::NotPostingCommand;
    if (command.find_first_of("<>|") != std::string::npos) return CommandFault::RedirectsOrPipes;
    return CommandFault::None;
}

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

// Where the recipient's switch starts: the first word beginning "/TO:".
size_t RecipientSwitch(const std::string& command) {
    for (size_t at = 0; at + 4 <= command.size(); ++at) {
        if (at > 0 && !Blank(command[at - 1])) continue;
        if (UpperCase(command.substr(at, 4)) == "/TO:") return at;
    }
    return std::string::npos;
}

}  // namespace

std::vector<std::string> PostingArguments(const std::string& command) {
    const size_t to = RecipientSwitch(command);
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i < std::min(to, command.size()); ++i) {
        if (!Blank(command[i])) {
            word += command[i];
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(word);
    if (to != std::string::npos) words.push_back(command.substr(to));
    return words;
}
