/*
 * Loads a PCBoard caller into SessionInfo in three steps that depend on each other. PCBOARD.SYS
 * gives the user record number, the PCBOARD.DAT lookup gives the path of the user file, and
 * ReadCallersUserRecord needs both. The raw bytes of both records go into the kept PcboardRecords,
 * because the write-back edits those bytes instead of building new ones.
 */
#include "dropfiles/getsys.h"
#include "dropfiles/pcboard.h"
#include "dropfiles/pcboard_dat.h"
#include "dropfiles/pcboard_fields.h"
#include "dropfiles/pcboard_file.h"
#include "dropfiles/pcboard_sys.h"
#include "dropfiles/pcboard_user.h"
#include "dropfiles/session.h"

#include "platform/error_codes.h"

using ErrorCode::BadRecordNumber;

std::string PcboardSysBesideUsersSys(const std::string& usersSysPath) {
    constexpr size_t NameLength = 9;  // USERS.SYS
    // "C:\PCB\USERS.SYS" has 16 characters, so 7 are kept and the result is "C:\PCB\PCBOARD.SYS".
    // A path of 9 characters or fewer gives the bare name.
    const size_t keep = usersSysPath.size() > NameLength ? usersSysPath.size() - NameLength : 0;
    return usersSysPath.substr(0, keep) + "PCBOARD.SYS";
}

int16_t MinuteNow() {
    const ClockTime now = ClockNow();
    return static_cast<int16_t>(now.hour * 60 + now.minute);
}

DropFileResult ReadCallersUserRecord(int16_t kind, int16_t location, PcboardRecords& kept) {
    SessionInfoRecord& s = SessionInfo;
    const int64_t offset = PcboardUserOffset(s.UserRecord);
    if (offset < 0) return DropFileError(BadRecordNumber, location);
    std::string record;
    if (const FileResult read = ReadFileRange(s.UserFilePath, offset, PcboardUserSize, record); !read)
        return DropFileFailed(read, location);
    // A record past the end of the file, or cut short, is no caller's.
    if (record.size() < PcboardUserSize) return DropFileError(RecordPastEnd, location);
    DecodePcboardUser(record, kind, s);
    kept.userRecord = record;
    return DropFileDone();
}

DropFileResult ReadPcboardSys(DropFileState&, DropFileKept& kept) {
    SessionInfoRecord& s = SessionInfo;
    s.DropFileKind = PcboardSysKind;
    // Emptied first, so that a read that fails leaves no records of an earlier one to be written
    // back.
    kept.pcboard = PcboardRecords{};
    std::string record;
    // Hosts that write 144 or 148 bytes put their own fields after the 128.
    if (const FileResult read = ReadFileRange(s.DropFilePath, 0, PcboardSysSize, record); !read)
        return DropFileCannotOpen(read, PcboardSysLocation);
    if (record.size() < PcboardSysSize) return DropFileError(RecordPastEnd, PcboardSysLocation);
    DecodePcboardSys(record, 1, s);
    HoldLogonMinute(s, MinuteNow());
    // With no connect speed the read ends here, before either record is kept; UpdatePcboardUser
    // then refuses to write.
    if (s.ConnectSpeed.empty()) return DropFileEndQuietly();
    kept.pcboard.pcboardSys = record;
    const DropFileResult dat = LookUpPcboardDat(1, PcboardSysLocation);
    if (!dat.Ok()) return dat;
    return ReadCallersUserRecord(1, PcboardSysLocation, kept.pcboard);
}
