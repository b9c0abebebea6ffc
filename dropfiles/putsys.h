// Drop-file write-back at session end, chosen by DropFileKind.
#pragma once
#include <cstdint>

enum class WriteBackResult { Written, NothingToWrite, NoWriter, Failed };

// Kinds 5 and 9 write nothing; kind 8 sets the kept USERINFO line 16 to "Y"
// first when LoggingOff is 1. A kind whose writer is not built, or any
// other kind, gives NoWriter. A command-line local session writes nothing.
// Failed: the file could not be written (LastWriteBackError has errno).
WriteBackResult WriteDropFile();
int LastWriteBackError();

// Each writer re-creates the file at DropFilePath and returns 0 or errno.
int WriteDoorSys();
