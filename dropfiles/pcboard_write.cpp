/*
 * Writes a PCBoard session back from SessionInfo and the records kept by the reader.
 * WritePcboardSys takes the current time and passes it to WritePcboardSysAt, which updates the
 * user file, then PCBOARD.SYS, and adds a caller log entry only when the caller logs off. The
 * first failure ends the chain, but what was written before it stays.
 */
#include "dropfiles/pcboard.h"
#include "dropfiles/pcboard_callerlog.h"
#include "dropfiles/pcboard_file.h"
#include "dropfiles/pcboard_sys.h"
#include "dropfiles/pcboard_user.h"
#include "dropfiles/putsys.h"
#include "dropfiles/session.h"
#include "platform/error_codes.h"

namespace {

constexpr int16_t NoRecordRead = ErrorCode::BadFileNumber;

DropFileResult Written(FileResult written) {
    return written ? DropFileDone() : DropFileFailed(written, 0);
}

}  // namespace

DropFileResult UpdatePcboardUser(const PcboardRecords& kept) {
    const SessionInfoRecord& s = SessionInfo;
    // Works on a copy, so an overflow halfway through changes neither the kept record nor the
    // file.
    std::string record = kept.userRecord;
    const int64_t offset = PcboardUserOffset(s.UserRecord);
    // An empty or short kept record means that no caller was read, and writing it could damage
    // someone else's entry.
    if (record.size() != PcboardUserSize || offset < 0) return DropFileError(NoRecordRead, 0);
    if (int16_t code = PutPcboardUser(record, s)) return DropFileError(code, 0);
    // A user file gone since the start is not made anew around one record.
    return Written(WriteFileRange(s.UserFilePath, offset, record, false));
}

DropFileResult WritePcboardSysBack(const std::string& path, int16_t kind,
                                   const PcboardRecords& kept) {
    const SessionInfoRecord& s = SessionInfo;
    // Comes before the size check because the fresh record does not use the kept one.
    if (s.LoggingOff) return Written(WriteFileRange(path, 0, FreshPcboardSys(s)));
    std::string record = kept.pcboardSys;
    if (record.size() != PcboardSysSize) return DropFileError(NoRecordRead, 0);
    if (int16_t code = PutPcboardSys(record, kind, s)) return DropFileError(code, 0);
    // Only the 128 bytes: what a host keeps after them stays.
    return Written(WriteFileRange(path, 0, record));
}

DropFileResult WritePcboardSysAt(const DropFileState& state, const PcboardRecords& kept,
                                 const ClockTime& now) {
    DropFileResult step = UpdatePcboardUser(kept);
    if (step.Ok()) step = WritePcboardSysBack(SessionInfo.DropFilePath, 1, kept);
    if (step.Ok() && SessionInfo.LoggingOff) step = AddCallerLogEntry(state.DoorTitle, now);
    return step;
}

DropFileResult WritePcboardSys(const DropFileState& state, const DropFileKept& kept) {
    return WritePcboardSysAt(state, kept.pcboard, ClockNow());
}
