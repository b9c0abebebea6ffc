// Drop-file write-back at session end, chosen by DropFileKind.
#pragma once
#include <cstdint>
#include "dropfiles/dropfile.h"
#include "dropfiles/kept.h"

enum class WriteBackResult { Written, NothingToWrite, NoWriter, Failed };

// Kinds 5, 9 and 11 write nothing; kind 8 sets UserInfoLine16 to "Y" first
// when LoggingOff is set. Kind 0 (no reader ran) or any unknown kind gives
// NoWriter. Failed: LastWriteBackFailure says why; the files written
// before the failure stay written.
WriteBackResult WriteDropFile(const DropFileState& state, const DropFileKept& kept);
DropFileResult LastWriteBackFailure();

// Each writer re-creates the drop file at DropFilePath (the PCBoard ones
// also the host's files beside it) from SessionInfo and what its reader
// kept, and changes nothing that is read afterwards.
using DropFileWriter = DropFileResult (*)(const DropFileState& state, const DropFileKept& kept);

DropFileResult WritePcboardSys(const DropFileState& state, const DropFileKept& kept);  // 1, in pcboard*.cpp
DropFileResult WriteUsersSys(const DropFileState& state, const DropFileKept& kept);    // 2, in users_sys*.cpp
DropFileResult WriteDoorSys(const DropFileState& state, const DropFileKept& kept);     // 3
DropFileResult WriteCallInfoBbs(const DropFileState& state, const DropFileKept& kept); // 4
DropFileResult WriteDorinfoDef(const DropFileState& state, const DropFileKept& kept);  // 6
DropFileResult WriteSfDoorsDat(const DropFileState& state, const DropFileKept& kept);  // 7
DropFileResult WriteUserInfoDat(const DropFileState& state, const DropFileKept& kept); // 8
DropFileResult WriteTriBbsSys(const DropFileState& state, const DropFileKept& kept);   // 10
