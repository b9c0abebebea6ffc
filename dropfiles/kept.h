// What a reader keeps of the drop file for the rest of the session: the
// framework holds it from the reader to the writer, and a writer needs
// nothing else of the file as it was read. Each format fills its own part.
#pragma once
#include "dropfiles/door32sys.h"
#include "dropfiles/doorsys.h"
#include "dropfiles/pcboard.h"
#include "dropfiles/textdrop.h"

struct DropFileKept {
    // CALLINFO.BBS, DORINFOx.DEF, SFDOORS.DAT, TRIBBS.SYS, USERINFO.DAT:
    // the lines as read, so that a figure held at its field's limit goes
    // back as the host wrote it.
    DropFileLines lines;
    DoorSysReadRecord doorSys;  // DOOR.SYS, also the one beside USERINFO.DAT
    PcboardRecords pcboard;     // PCBOARD.SYS and USERS.SYS
    Door32Line door32;          // the caller's line DOOR32.SYS names
};
