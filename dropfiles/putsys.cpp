#include "dropfiles/putsys.h"

#include "dropfiles/session.h"
#include "framework/door_state.h"

namespace {

int WriteBackError = 0;

using Writer = int (*)();

// Kinds 1, 2, 4, 6, 7, 8 and 10 get their writers with their readers.
Writer WriterForKind(int16_t kind) { return kind == 3 ? WriteDoorSys : nullptr; }

}  // namespace

WriteBackResult WriteDropFile() {
    WriteBackError = 0;
    const int16_t kind = SessionInfo.DropFileKind;
    // GTUSER.BBS (9) and DOOR32.SYS (11) stay as the host wrote them.
    if (DoorState.CommandLineLocal == 1 || kind == 5 || kind == 9 || kind == 11)
        return WriteBackResult::NothingToWrite;
    if (kind == 8 && SessionInfo.LoggingOff == 1) SessionInfo.UserInfoLine16.assign(1, 'Y');  // assign(): g++ 12 warns falsely on = "Y"
    const Writer writer = WriterForKind(kind);
    if (!writer) return WriteBackResult::NoWriter;
    WriteBackError = writer();
    return WriteBackError == 0 ? WriteBackResult::Written : WriteBackResult::Failed;
}

int LastWriteBackError() { return WriteBackError; }
