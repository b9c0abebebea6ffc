// DOOR.SYS as it was read, so that the write-back can give back unchanged
// every line the session did not change.
#pragma once
#include <string>
#include <vector>
#include "dropfiles/session.h"

struct DoorSysReadRecord {
    bool valid = false;
    std::vector<std::string> raw;  // every line of the file as it stood
    SessionInfoRecord atRead;      // the record right after the reader
};

// The 52 lines the writer forms from `record`, numbered 1-52 (index 0
// unused).
std::vector<std::string> DoorSysLinesOf(const SessionInfoRecord& record);
// 32, 33 or 52, by MainDirectory and GenDirectory.
int DoorSysLineCount(const SessionInfoRecord& record);
// The text WriteDoorSys writes now from SessionInfo and the file as read
// (none: every line from the record), CR LF line ends.
std::string DoorSysText(const DoorSysReadRecord& asRead);
