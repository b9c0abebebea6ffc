// Where each message base named after /MSG: lies. msgform's own file,
// MSGFORM.CFG beside the door's files (or the file MSGFORM_TARGETS names),
// holds one line per base that is not a plain JAM base, and the places of
// the host tools:
//
//   ; comment
//   MAIN = enigma:local_general
//   SYNC = synchronet:general
//   WWIV = wwiv:GENERAL
//   OLD  = jam:/var/spool/msgs/OLD
//   enigma.oputil   = /opt/enigma-bbs/oputil.js
//   synchronet.data = /sbbs/data
//   wwiv.bbsdir     = /srv/wwiv
//
// Base names are matched blind to case; a base with no line is a JAM base.
#pragma once
#include <string>
#include <vector>

inline constexpr char kTargetsVariable[] = "MSGFORM_TARGETS";
inline constexpr char kTargetsFileName[] = "MSGFORM.CFG";

enum class TargetKind { Jam, Enigma, Synchronet, Wwiv };

// `where`: the JAM base's path (empty: the base name itself), ENiGMA's
// area tag for public messages, Synchronet's sub-board internal code
// (or the path of a base without extension), or WWIV's sub file name.
struct MessageTarget {
    TargetKind kind = TargetKind::Jam;
    std::string where;
};

struct EnigmaSettings {
    std::string node = "node";
    std::string oputil;    // oputil.js; it runs in its own directory
    std::string database;  // message.sqlite3; empty: db/ beside oputil.js
    std::string privateArea = "private_mail";
};

struct SynchronetSettings {
    std::string smbutil;
    std::string data;  // the data directory, holding mail, subs/ and user/
    std::string ctrl;  // holding msgs.ini; empty: ctrl beside the data directory
};

struct WwivSettings {
    std::string bbsdir;    // --bbsdir, holding config.json
    std::string wwivutil;
    std::string data;      // user.lst and email.dat; empty: data/ of bbsdir
};

struct MsgformTargets {
    std::vector<std::pair<std::string, MessageTarget>> bases;
    std::string jamBaseDir;  // where a bare JAM base name lies (MSGFORM_BASEDIR); empty: here
    EnigmaSettings enigma;
    SynchronetSettings synchronet;
    WwivSettings wwiv;
};

// False with `error` ("line 3: ...") for a line msgform cannot use.
bool ParseMsgformTargets(const std::vector<std::string>& lines, MsgformTargets& targets,
                         std::string& error);

// Reads the file `variable` names, else MSGFORM.CFG in the current
// directory. No file at all is no error: every base is then JAM. A file the
// variable names must exist.
bool LoadMsgformTargets(const char* variable, MsgformTargets& targets, std::string& error);

MessageTarget FindMessageTarget(const MsgformTargets& targets, const std::string& base);
