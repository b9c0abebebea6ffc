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

// Each reader takes its path from SessionInfo.DropFilePath and sets
// DropFileKind.
void ReadDoorSys();
