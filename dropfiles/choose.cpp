/*
 * Picks the reader for a drop file from the end of its path. The path is tried against a fixed
 * table from the top, and the first matching row hands back its choice: a kind, a reader function
 * and a display name. Nothing is opened or read here; a path that fits no row gives a default
 * choice.
 */
#include "dropfiles/getsys.h"

namespace {

// The size test comes first because the subtraction would wrap round for a text shorter than the
// tail.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Twelve characters hold a whole name such as DORINFO1.DEF, so the digit may vary while
// directories further left are ignored.
std::string LastTwelve(const std::string& path) {
    return path.size() <= 12 ? path : path.substr(path.size() - 12);
}

struct TableRow {
    const char* tail;          // the end of the path, or DORINFO within the last 12
    bool anywhereInLastTwelve;
    DropFileChoice choice;
};

// Tested in this order; the first match wins.
const TableRow ReaderTable[] = {
    {"PCBOARD.SYS", false, {DropFileChoiceKind::Reader, ReadPcboardSys, "PCBOARD.SYS"}},
    {"USERS.SYS", false, {DropFileChoiceKind::Reader, ReadUsersSys, "USERS.SYS"}},
    {"DOOR.SYS", false, {DropFileChoiceKind::Reader, ReadDoorSys, "DOOR.SYS"}},
    {"CALLINFO.BBS", false, {DropFileChoiceKind::Reader, ReadCallInfoBbs, "CALLINFO.BBS"}},
    {"DORINFO", true, {DropFileChoiceKind::Reader, ReadDorinfoDef, "DORINFOx.DEF"}},
    {"SFDOORS.DAT", false, {DropFileChoiceKind::Reader, ReadSfDoorsDat, "SFDOORS.DAT"}},
    {"USERINFO.DAT", false, {DropFileChoiceKind::Reader, ReadUserInfoDat, "USERINFO.DAT"}},
    {"GTUSER.BBS", false, {DropFileChoiceKind::GtUser, ReadGtUserBbs, "GTUSER.BBS"}},
    {"TRIBBS.SYS", false, {DropFileChoiceKind::Reader, ReadTriBbsSys, "TRIBBS.SYS"}},
    {"DOOR32.SYS", false, {DropFileChoiceKind::Reader, ReadDoor32Sys, "DOOR32.SYS"}},
};

}  // namespace

// The comparison is exact, so the path must already be in upper case.
DropFileChoice ChooseDropFileReader(const std::string& upperPath) {
    for (const TableRow& row : ReaderTable) {
        const bool match = row.anywhereInLastTwelve
                               ? LastTwelve(upperPath).find(row.tail) != std::string::npos
                               : EndsWith(upperPath, row.tail);
        if (match) return row.choice;
    }
    return DropFileChoice{};
}

// Cuts the twelve characters of USERINFO.DAT and keeps the directory: "/BBS/USERINFO.DAT" gives
// "/BBS/DOOR.SYS", and a bare file name gives "DOOR.SYS".
std::string DoorSysBesideUserInfo(const std::string& userInfoPath) {
    const size_t keep = userInfoPath.size() > 12 ? userInfoPath.size() - 12 : 0;
    return userInfoPath.substr(0, keep) + "DOOR.SYS";
}
