// msgform's command line, as the door stores it after the program name:
// /LTR:letter /MSG:base [/PRI] [/NET] /TO:receiver. The runner has split the
// line at blanks, so a word that is no switch continues the value before it
// (a base name with blanks), and everything after /TO: is the receiver.
#pragma once
#include <string>
#include <vector>

struct MsgformCommand {
    std::string letter;
    std::string base;
    std::string receiver;
    bool isPrivate = false;
    bool net = false;
};

// `args` without the program name. False with `error` for a line that
// lacks a part or holds a switch msgform does not know.
bool ParseMsgformCommand(const std::vector<std::string>& args, MsgformCommand& command,
                         std::string& error);

// The words after --check: nothing, or /MSG:base (a base name may hold
// blanks). False with `error` for anything else.
bool ParseMsgformCheck(const std::vector<std::string>& args, std::string& base, std::string& error);
