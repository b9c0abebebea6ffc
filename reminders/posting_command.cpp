// The MSGFORM command line stored as line 3 of every record; the poster runs
// it later without a shell, the recipient always last.
#include "reminders/posting_command.h"
#include "platform/text.h"

namespace {

constexpr size_t RecipientShown = 30;

}  // namespace

std::string PostingCommand(const std::string& messageBase, const std::string& recipient) {
    const char* options = recipient == "ALL" ? " /NET /TO:" : " /PRI /NET /TO:";
    return "MSGFORM /LTR:reminder.out /MSG:" + messageBase + options + recipient;
}

// Without "/TO:" this is the text from the fourth character, as the
// poster's log has always shown it.
std::string RecipientOf(const std::string& command) {
    const size_t to = command.find("/TO:");
    const size_t start = to == std::string::npos ? 3 : to + 4;
    if (start >= command.size()) return "";
    return command.substr(start, RecipientShown);
}

// The whole recipient must be the caller's name: a part of it (AL inside
// SAL SMITH) is somebody else. Typed names are stored upper-cased, hence
// blind to case.
bool AddressedTo(const std::string& fullName, const std::string& command) {
    const size_t to = command.find("/TO:");
    const std::string name = UpperCase(Trimmed(fullName));
    if (name.empty() || to == std::string::npos) return false;
    return UpperCase(Trimmed(command.substr(to + 4))) == name;
}

// The poster refuses to run a command holding a redirection or pipe
// character, so such a name would never be posted; a control character
// would break the record's line.
bool RecipientNameAllowed(const std::string& name) {
    if (name.find_first_not_of(' ') == std::string::npos) return false;
    for (const char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 || c == '<' || c == '>' || c == '|') return false;
    }
    return true;
}
