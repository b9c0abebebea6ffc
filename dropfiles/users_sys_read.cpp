/*
 * Loads a USERS.SYS session from several files, in a fixed order. PCBOARD.SYS beside it comes
 * first and gives the connect speed that decides whether to go on; then come the PCBOARD.DAT
 * lookup, the caller's user record and USERS.SYS itself. Each step runs only if the one before
 * succeeded, and the raw records stay in `kept` for writing back.
 */
#include "dropfiles/getsys.h"
#include "dropfiles/pcboard.h"
#include "dropfiles/pcboard_dat.h"
#include "dropfiles/pcboard_file.h"
#include "dropfiles/pcboard_fields.h"
#include "dropfiles/pcboard_sys.h"
#include "dropfiles/session.h"
#include "dropfiles/users_sys.h"

namespace {

DropFileResult ReadUsersSysRecord(PcboardRecords& kept) {
    SessionInfoRecord& s = SessionInfo;
    std::string bytes;
    if (const FileResult read = ReadFileRange(s.DropFilePath, 0, UsersSysLongSize, bytes); !read)
        return DropFileCannotOpen(read, UsersSysLocation);
    // The version word takes two bytes, so a shorter file is sorted out before FieldInt16 reads
    // it.
    const size_t size = bytes.size() < 2 ? 0 : UsersSysRecordSize(FieldInt16(bytes, 0), bytes.size());
    if (size == 0) return DropFileError(RecordPastEnd, UsersSysLocation);
    // The size now tells the layout: 285 bytes read under an older version are cut to 258, and the
    // decoder leaves the alias alone.
    bytes.resize(size);
    DecodeUsersSys(bytes, s);
    kept.usersSys = bytes;
    return DropFileDone();
}

}  // namespace

DropFileResult ReadUsersSys(DropFileState&, DropFileKept& kept) {
    SessionInfoRecord& s = SessionInfo;
    s.DropFileKind = UsersSysKind;
    // Drops the records of an earlier read, so a failure below cannot leave them to be written
    // back.
    kept.pcboard = PcboardRecords{};
    std::string record;
    // A missing PCBOARD.SYS is as short as an empty one.
    const FileResult read =
        ReadFileRange(PcboardSysBesideUsersSys(s.DropFilePath), 0, PcboardSysSize, record);
    if (!read || record.size() < PcboardSysSize) return DropFileMessage("Error reading PCBOARD.SYS");
    DecodePcboardSys(record, 2, s);
    HoldLogonMinute(s, MinuteNow());
    if (s.ConnectSpeed.empty()) return DropFileEndQuietly();
    kept.pcboard.pcboardSys = record;
    DropFileResult step = LookUpPcboardDat(2, UsersSysLocation);
    if (step.Ok()) step = ReadCallersUserRecord(2, UsersSysLocation, kept.pcboard);
    if (step.Ok()) step = ReadUsersSysRecord(kept.pcboard);
    return step;
}
