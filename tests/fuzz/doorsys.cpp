// DOOR.SYS as the host wrote it: the reader, then the write-back text of an
// unchanged session.
#include "dropfiles/doorsys.h"
#include "dropfiles/getsys.h"
#include "dropfiles/session.h"
#include "framework/door_state.h"
#include "tests/fuzz/scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterScratchDirectory();
    WriteScratchFile("DOOR.SYS", data, size);
    SessionInfo = SessionInfoRecord{};
    DoorState = DoorStateRecord{};
    DoorSysAsRead = DoorSysReadRecord{};
    ReadDoorSysAt("DOOR.SYS");
    const std::string text = DoorSysText();
    FUZZ_CHECK(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0);
    FUZZ_CHECK(SessionInfo.ComPort >= 0 && SessionInfo.ComPort <= 15);
    return 0;
}
