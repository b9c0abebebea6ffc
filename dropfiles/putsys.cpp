#include "dropfiles/putsys.h"

#include "dropfiles/door32sys.h"
#include "dropfiles/session.h"

namespace {

DropFileResult Failure;

// Indexed by DropFileKind. 5 and 9 (GTUSER.BBS) write nothing.
const DropFileWriter WriterTable[] = {
    nullptr,          // 0: no reader ran
    WritePcboardSys,  // 1 PCBOARD.SYS
    WriteUsersSys,    // 2 USERS.SYS
    WriteDoorSys,     // 3 DOOR.SYS
    WriteCallInfoBbs, // 4 CALLINFO.BBS
    nullptr,          // 5
    WriteDorinfoDef,  // 6 DORINFOx.DEF
    WriteSfDoorsDat,  // 7 SFDOORS.DAT
    WriteUserInfoDat, // 8 USERINFO.DAT (not the DOOR.SYS read with it)
    nullptr,          // 9 GTUSER.BBS
    WriteTriBbsSys,   // 10 TRIBBS.SYS
};
constexpr int16_t KindCount = sizeof WriterTable / sizeof WriterTable[0];

}  // namespace

WriteBackResult WriteDropFile(const DropFileState& state, const DropFileKept& kept) {
    Failure = DropFileDone();
    const int16_t kind = SessionInfo.DropFileKind;
    // GTUSER.BBS and DOOR32.SYS stay as the host wrote them.
    if (kind == NeverReadKind || kind == GtUserBbsKind || kind == Door32SysKind)
        return WriteBackResult::NothingToWrite;
    // assign(): g++ 12 warns falsely on = "Y"
    if (kind == UserInfoDatKind && SessionInfo.LoggingOff) SessionInfo.UserInfoLine16.assign(1, 'Y');
    const DropFileWriter writer = kind >= 0 && kind < KindCount ? WriterTable[kind] : nullptr;
    if (!writer) return WriteBackResult::NoWriter;
    Failure = writer(state, kept);
    return Failure.Ok() ? WriteBackResult::Written : WriteBackResult::Failed;
}

DropFileResult LastWriteBackFailure() { return Failure; }
