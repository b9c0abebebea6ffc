// Drop-file write-back at session end, chosen by DropFileKind.
#pragma once
#include <cstdint>
#include "dropfiles/dropfile.h"

enum class WriteBackResult { Written, NothingToWrite, NoWriter, Failed };

// Kinds 5 and 9 write nothing; kind 8 sets the kept USERINFO line 16 to "Y"
// first when LoggingOff is 1. A kind whose writer is not built, or any
// other kind, gives NoWriter. Failed: LastWriteBackFailure says why; the
// files written before the failure stay written.
WriteBackResult WriteDropFile(const DropFileState& state);
DropFileResult LastWriteBackFailure();

// Each writer re-creates the drop file at DropFilePath (the PCBoard ones
// also the host's files beside it) from SessionInfo, and changes nothing
// that is read afterwards.
using DropFileWriter = DropFileResult (*)(const DropFileState& state);

DropFileResult WritePcboardSys(const DropFileState& state);   // 1, in pcboard*.cpp
DropFileResult WriteUsersSys(const DropFileState& state);     // 2, in users_sys*.cpp
DropFileResult WriteDoorSys(const DropFileState& state);      // 3
DropFileResult WriteCallInfoBbs(const DropFileState& state);  // 4
DropFileResult WriteDorinfoDef(const DropFileState& state);   // 6
DropFileResult WriteSfDoorsDat(const DropFileState& state);   // 7
DropFileResult WriteUserInfoDat(const DropFileState& state);  // 8
DropFileResult WriteTriBbsSys(const DropFileState& state);    // 10
