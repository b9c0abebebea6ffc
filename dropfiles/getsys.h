// Drop-file readers and the table that picks one by the end of the path.
#pragma once
#include <cstdint>
#include <string>

using DropFileReader = void (*)();

enum class DropFileChoiceKind { Reader, UserInfo, GtUser, Unknown };

struct DropFileChoice {
    DropFileChoiceKind what = DropFileChoiceKind::Unknown;
    DropFileReader reader = nullptr;   // nullptr: this reader is not built yet
    const char* name = "";             // e.g. "DOOR.SYS", for error reports
};

// First match of the table on the upper-cased path.
DropFileChoice ChooseDropFileReader(const std::string& upperPath);

// USERINFO.DAT comes with a DOOR.SYS in the same directory: the path with
// its last 12 characters replaced by DOOR.SYS.
std::string DoorSysBesideUserInfo(const std::string& userInfoPath);

// Each reader takes its path from SessionInfo.DropFilePath and sets
// DropFileKind. A missing or unreadable file ends in ReportError.
void ReadDoorSys();
// DOOR32.SYS (kind 11): read only; its first two lines name the caller's line.
void ReadDoor32Sys();
// The same on another path (the DOOR.SYS read before USERINFO.DAT).
void ReadDoorSysAt(const std::string& path);
