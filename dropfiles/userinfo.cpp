// USERINFO.DAT (kind 8): 19 lines over the DOOR.SYS in the same directory,
// which is read first and not written back.
#include "dropfiles/getsys.h"
#include "dropfiles/putsys.h"
#include "dropfiles/session.h"
#include "dropfiles/textdrop.h"

namespace {

constexpr int UserInfoLines = 19;
constexpr int16_t UserInfoLocation = 75;

void TakeLine(int n, const std::string& v) {
    SessionInfoRecord& s = SessionInfo;
    switch (n) {
    case 1: s.FullName = v; break;
    case 2: s.ConnectSpeed = v; break;
    case 3: s.CallInfoLine27 = v; break;
    case 4: s.DoorSysLine39 = v; break;
    case 5: s.ErrorCorrected = v == "Y" ? 1 : 0; break;
    case 6: s.CallInfoLine11 = v; TakeLogonTimeFrom(v); break;
    case 7: s.CallInfoLine10 = v; break;
    case 8: s.MinutesAtEntry = NumberOf16(v); break;
    case 9: s.UserInfoLine9 = v; break;
    case 10: s.UserInfoValue10 = NumberOf16(v); break;
    case 11: s.UserInfoValue11 = NumberOf16(v); break;
    case 12: s.UserInfoLine12 = v; break;
    case 13: s.UserInfoValue13 = NumberOf16(v); break;
    case 14: s.CallInfoLine36 = v; break;
    case 15: s.AliasName = v; break;
    case 16: s.UserInfoLine16 = v; break;
    case 17: s.UserInfoValue17 = NumberOf32(v); break;
    case 18: s.UserInfoValue18 = NumberOf32(v); break;
    case 19: s.LastScanDate = v; break;
    }
}

}  // namespace

DropFileResult ReadUserInfoDat(DropFileState& state, DropFileKept& kept) {
    SessionInfoRecord& s = SessionInfo;
    const DropFileResult doorSys =
        ReadDoorSysAt(DoorSysBesideUserInfo(s.DropFilePath), state, kept);
    if (!doorSys.Ok()) return doorSys;
    s.DropFileKind = UserInfoDatKind;
    const DropFileResult read =
        ReadDropFileLines(s.DropFilePath, UserInfoLines, true, UserInfoLocation, kept.lines);
    if (!read.Ok()) return read;
    for (int n = 1; n <= UserInfoLines; ++n) TakeLine(n, kept.lines[n]);
    return read;
}

DropFileResult WriteUserInfoDat(const DropFileState&, const DropFileKept& kept) {
    const SessionInfoRecord& s = SessionInfo;
    const DropFileLines& r = kept.lines;
    return WriteDropFileLines({
        "",
        s.FullName, s.ConnectSpeed, s.CallInfoLine27, s.DoorSysLine39,
        s.ErrorCorrected == 1 ? "Y" : "N",
        s.CallInfoLine11, s.CallInfoLine10, std::to_string(s.MinutesLeft), s.UserInfoLine9,
        NumberLine16(s.UserInfoValue10, r[10]), NumberLine16(s.UserInfoValue11, r[11]),
        s.UserInfoLine12, NumberLine16(s.UserInfoValue13, r[13]), s.CallInfoLine36,
        s.AliasName, s.UserInfoLine16, NumberLine32(s.UserInfoValue17, r[17]),
        NumberLine32(s.UserInfoValue18, r[18]), TrimmedLine(s.LastScanDate),
    });
}
