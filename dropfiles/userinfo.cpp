// USERINFO.DAT (kind 8): 19 lines over the DOOR.SYS in the same directory,
// which is read first and not written back.
#include "dropfiles/getsys.h"
#include "dropfiles/line_table.h"
#include "dropfiles/putsys.h"
#include "dropfiles/session.h"
#include "dropfiles/textdrop.h"

namespace {

constexpr int16_t UserInfoLocation = 75;

using S = SessionInfoRecord;
// Several lines share members with other drop files, such as CallInfoLine10 and DoorSysLine39, so
// a change to how one of those is stored affects this file as well. The order has to match the
// list in WriteUserInfoDat.
const DropLine UserInfoTable[] = {
    Text(1, &S::FullName),           Text(2, &S::ConnectSpeed),
    Text(3, &S::CallInfoLine27),     Text(4, &S::DoorSysLine39),
    Yes(5, &S::ErrorCorrected),      Rule(6, TakeLogonLine),
    Text(7, &S::CallInfoLine10),     Number(8, &S::MinutesAtEntry),
    Text(9, &S::UserInfoLine9),      Number(10, &S::UserInfoValue10),
    Number(11, &S::UserInfoValue11), Text(12, &S::UserInfoLine12),
    Number(13, &S::UserInfoValue13), Text(14, &S::CallInfoLine36),
    Text(15, &S::AliasName),         Text(16, &S::UserInfoLine16),
    Number(17, &S::UserInfoValue17), Number(18, &S::UserInfoValue18),
    Text(19, &S::LastScanDate),
};

constexpr TextDropFormat UserInfoFormat{UserInfoLocation, true, UserInfoTable};

}  // namespace

DropFileResult ReadUserInfoDat(DropFileState& state, DropFileKept& kept) {
    SessionInfoRecord& s = SessionInfo;
    // DOOR.SYS comes first so that the lines of USERINFO.DAT replace the values both files carry.
    // Both reads share `kept`, and the writer looks up kept.lines by USERINFO.DAT's line numbers,
    // so that file has to be read last.
    const DropFileResult doorSys =
        ReadDoorSysAt(DoorSysBesideUserInfo(s.DropFilePath), state, kept);
    if (!doorSys.Ok()) return doorSys;
    s.DropFileKind = UserInfoDatKind;
    return ReadTextDropFile(UserInfoFormat, s.DropFilePath, state, kept.lines);
}

DropFileResult WriteUserInfoDat(const DropFileState&, const DropFileKept& kept) {
    const SessionInfoRecord& s = SessionInfo;
    const DropFileLines& r = kept.lines;
    return WriteDropFileLines({
        "",
        s.FullName, s.ConnectSpeed, s.CallInfoLine27, s.DoorSysLine39,
        s.ErrorCorrected ? "Y" : "N",
        s.CallInfoLine11, s.CallInfoLine10, std::to_string(s.MinutesLeft), s.UserInfoLine9,
        NumberLine16(s.UserInfoValue10, r[10]), NumberLine16(s.UserInfoValue11, r[11]),
        s.UserInfoLine12, NumberLine16(s.UserInfoValue13, r[13]), s.CallInfoLine36,
        s.AliasName, s.UserInfoLine16, NumberLine32(s.UserInfoValue17, r[17]),
        NumberLine32(s.UserInfoValue18, r[18]), TrimmedLine(s.LastScanDate),
    });
}
