/*
 * Turns words already split at blanks back into msgform's settings, in one pass from left to
 * right. A pointer to the last value read lets plain words grow that value, and /TO: ends the pass
 * by taking all the words that remain. The required parts are looked at only after the pass, so an
 * unknown switch is reported before a missing part. Both parsers share one case-blind prefix test.
 */
#include "msgform/command_line.h"

#include <strings.h>

namespace {

// The value after `name` ("/LTR:") when `word` starts with it, blind to case.
bool Switch(const std::string& word, const char* name, std::string* value = nullptr) {
    // With `value` a prefix is enough and the rest is handed out, perhaps empty; without it the
    // whole word must match, so /PRIX is not taken for /PRI.
    const size_t length = std::char_traits<char>::length(name);
    if (word.size() < length || strncasecmp(word.c_str(), name, length) != 0) return false;
    if (value) *value = word.substr(length);
    return value || word.size() == length;
}

std::string JoinFrom(const std::vector<std::string>& args, size_t first, std::string start) {
    for (size_t i = first; i < args.size(); ++i) {
        if (!start.empty()) start += ' ';
        start += args[i];
    }
    return start;
}

}  // namespace

bool ParseMsgformCommand(const std::vector<std::string>& args, MsgformCommand& command,
                         std::string& error) {
    command = MsgformCommand{};
    // It points into `command`; /PRI and /NET set it back to null, so a plain word after them is
    // an error and not part of a name.
    std::string* continued = nullptr;  // the value a plain word belongs to
    bool haveLetter = false, haveBase = false, haveReceiver = false;
    for (size_t i = 0; i < args.size() && !haveReceiver; ++i) {
        const std::string& word = args[i];
        std::string value;
        if (Switch(word, "/TO:", &value)) {
            // Words after /TO: are not tested as switches: "/TO:John" "/PRI" gives the receiver
            // "John /PRI".
            command.receiver = JoinFrom(args, i + 1, value);
            haveReceiver = true;
        } else if (Switch(word, "/LTR:", &value)) {
            command.letter = value;
            continued = &command.letter;
            haveLetter = true;
        } else if (Switch(word, "/MSG:", &value)) {
            command.base = value;
            continued = &command.base;
            haveBase = true;
        } else if (Switch(word, "/PRI")) {
            command.isPrivate = true;
            continued = nullptr;
        } else if (Switch(word, "/NET")) {
            command.net = true;
            continued = nullptr;
        } else if (!word.empty() && word[0] == '/') {
            error = "unknown switch " + word;
            return false;
        } else if (continued) {
            *continued += (continued->empty() ? "" : " ") + word;
        } else {
            error = "unexpected word " + word;
            return false;
        }
    }
    // Missing parts are named in the order letter, base, receiver. The caller passes `error` in
    // empty, since the result is read from it.
    if (!haveLetter || command.letter.empty()) error = "no letter file given (/LTR:file)";
    else if (!haveBase || command.base.empty()) error = "no message base given (/MSG:base)";
    else if (!haveReceiver || command.receiver.empty()) error = "no receiver given (/TO:name)";
    return error.empty();
}

bool ParseMsgformCheck(const std::vector<std::string>& args, std::string& base,
                       std::string& error) {
    base.clear();
    if (args.empty()) return true;
    if (!Switch(args[0], "/MSG:", &base)) {
        error = "unexpected word " + args[0] + " after --check";
        return false;
    }
    // "/MSG:MAIN" "BASE" gives "MAIN BASE"; a bare "/MSG:" may still get its name from the words
    // that follow.
    for (size_t i = 1; i < args.size(); ++i) {
        if (!args[i].empty() && args[i][0] == '/') {
            error = "unexpected switch " + args[i] + " after --check";
            return false;
        }
        base += (base.empty() ? "" : " ") + args[i];
    }
    if (!base.empty()) return true;
    error = "no message base given (/MSG:base)";
    return false;
}
