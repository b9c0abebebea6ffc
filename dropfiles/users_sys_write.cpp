/*
 * Writes a USERS.SYS session back to the files it came from. The user record and PCBOARD.SYS go
 * first, then a caller log entry at log-off, and USERS.SYS last. The first failure ends the chain,
 * but files already written stay written.
 */
#include "dropfiles/pcboard.h"
#include "dropfiles/pcboard_callerlog.h"
#include "dropfiles/pcboard_file.h"
#include "dropfiles/putsys.h"
#include "dropfiles/session.h"
#include "platform/error_codes.h"
#include "dropfiles/users_sys.h"

namespace {

constexpr int16_t NoRecordRead = ErrorCode::BadFileNumber;

DropFileResult WriteUsersSysRecord(const DropFileState& state, const PcboardRecords& kept,
                                   const ClockTime& now) {
    std::string record = kept.usersSys;
    // The kept record is empty if the read never got as far as USERS.SYS. That is reported here,
    // before PutUsersSys indexes into the string.
    if (record.size() != UsersSysShortSize && record.size() != UsersSysLongSize)
        return DropFileError(NoRecordRead, 0);
    if (int16_t code = PutUsersSys(record, SessionInfo, UsersSysUpdate{now, state.TimeAdjust}))
        return DropFileError(code, 0);
    const FileResult written = WriteFileRange(SessionInfo.DropFilePath, 0, record);
    return written ? DropFileDone() : DropFileFailed(written, 0);
}

}  // namespace

DropFileResult WriteUsersSysAt(const DropFileState& state, const PcboardRecords& kept,
                               const ClockTime& now) {
    const SessionInfoRecord& s = SessionInfo;
    DropFileResult step = UpdatePcboardUser(kept);
    if (step.Ok()) step = WritePcboardSysBack(PcboardSysBesideUsersSys(s.DropFilePath), 2, kept);
    // A sysop's local log-on is no call for the host's log.
    if (step.Ok() && s.LoggingOff && !state.LocalMode)
        step = AddCallerLogEntry(state.DoorTitle, now);
    if (step.Ok()) step = WriteUsersSysRecord(state, kept, now);
    return step;
}

DropFileResult WriteUsersSys(const DropFileState& state, const DropFileKept& kept) {
    // The clock is read once, so the log entry and the record carry the same time.
    return WriteUsersSysAt(state, kept.pcboard, ClockNow());
}
