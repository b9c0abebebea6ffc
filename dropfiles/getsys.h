// Drop-file readers and the table that picks one by the end of the path.
#pragma once
#include <cstdint>
#include <string>
#include "dropfiles/dropfile.h"
#include "dropfiles/kept.h"

// Every reader takes its path from SessionInfo.DropFilePath, fills
// SessionInfo, sets DropFileKind, keeps in `kept` what its writer needs of
// the file, and may set state.LocalMode and state.AnsiEnabled. A file it
// cannot read gives a failed result.
using DropFileReader = DropFileResult (*)(DropFileState& state, DropFileKept& kept);

enum class DropFileChoiceKind {
    Reader,   // call the reader
    GtUser,   // the framework reads the port and node lines first
    Unknown,  // the configuration names no known drop file
};

struct DropFileChoice {
    DropFileChoiceKind what = DropFileChoiceKind::Unknown;
    DropFileReader reader = nullptr;
    const char* name = "";             // e.g. "DOOR.SYS", for error reports
};

// First match of the table on the upper-cased path.
DropFileChoice ChooseDropFileReader(const std::string& upperPath);

// USERINFO.DAT comes with a DOOR.SYS in the same directory: the path with
// its last 12 characters replaced by DOOR.SYS.
std::string DoorSysBesideUserInfo(const std::string& userInfoPath);

// The nine formats, kinds 1-10 (5 is never set).
DropFileResult ReadPcboardSys(DropFileState& state, DropFileKept& kept);  // 1, in pcboard*.cpp
DropFileResult ReadUsersSys(DropFileState& state, DropFileKept& kept);    // 2, in users_sys*.cpp
DropFileResult ReadDoorSys(DropFileState& state, DropFileKept& kept);     // 3
DropFileResult ReadCallInfoBbs(DropFileState& state, DropFileKept& kept); // 4
DropFileResult ReadDorinfoDef(DropFileState& state, DropFileKept& kept);  // 6
DropFileResult ReadSfDoorsDat(DropFileState& state, DropFileKept& kept);  // 7
DropFileResult ReadUserInfoDat(DropFileState& state, DropFileKept& kept); // 8: DOOR.SYS beside it first
DropFileResult ReadGtUserBbs(DropFileState& state, DropFileKept& kept);   // 9
DropFileResult ReadTriBbsSys(DropFileState& state, DropFileKept& kept);   // 10
// DOOR32.SYS (11), in door32sys*.cpp: read only; its first two lines name the
// caller's line.
DropFileResult ReadDoor32Sys(DropFileState& state, DropFileKept& kept);

// The DOOR.SYS reader on another path (the DOOR.SYS read before USERINFO.DAT).
DropFileResult ReadDoorSysAt(const std::string& path, DropFileState& state, DropFileKept& kept);
