#include "dropfiles/getsys.h"

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string LastTwelve(const std::string& path) {
    return path.size() <= 12 ? path : path.substr(path.size() - 12);
}

DropFileChoice Pick(DropFileChoiceKind what, DropFileReader reader, const char* name) {
    return DropFileChoice{what, reader, name};
}

}  // namespace

DropFileChoice ChooseDropFileReader(const std::string& upperPath) {
    using K = DropFileChoiceKind;
    const std::string& p = upperPath;
    if (EndsWith(p, "PCBOARD.SYS")) return Pick(K::Reader, nullptr, "PCBOARD.SYS");
    if (EndsWith(p, "USERS.SYS")) return Pick(K::Reader, nullptr, "USERS.SYS");
    if (EndsWith(p, "DOOR.SYS")) return Pick(K::Reader, ReadDoorSys, "DOOR.SYS");
    if (EndsWith(p, "CALLINFO.BBS")) return Pick(K::Reader, nullptr, "CALLINFO.BBS");
    if (LastTwelve(p).find("DORINFO") != std::string::npos)
        return Pick(K::Reader, nullptr, "DORINFOx.DEF");
    if (EndsWith(p, "SFDOORS.DAT")) return Pick(K::Reader, nullptr, "SFDOORS.DAT");
    if (EndsWith(p, "USERINFO.DAT")) return Pick(K::UserInfo, nullptr, "USERINFO.DAT");
    if (EndsWith(p, "GTUSER.BBS")) return Pick(K::GtUser, nullptr, "GTUSER.BBS");
    if (EndsWith(p, "TRIBBS.SYS")) return Pick(K::Reader, nullptr, "TRIBBS.SYS");
    if (EndsWith(p, "DOOR32.SYS")) return Pick(K::Reader, ReadDoor32Sys, "DOOR32.SYS");
    return Pick(K::Unknown, nullptr, "");
}

std::string DoorSysBesideUserInfo(const std::string& userInfoPath) {
    const size_t keep = userInfoPath.size() > 12 ? userInfoPath.size() - 12 : 0;
    return userInfoPath.substr(0, keep) + "DOOR.SYS";
}
