// The drop-file module's interface to the framework above it: what a reader
// or writer needs besides SessionInfo, and how it says it failed. Nothing
// here shows a screen or ends the program; the framework does that from
// the result.
#pragma once
#include <cstdint>
#include <string>
#include "platform/file_result.h"

// The framework's session state a drop file reads or sets. The framework
// fills it from DoorState before a reader or writer runs and takes
// LocalMode and AnsiEnabled back after a reader.
struct DropFileState {
    bool LocalMode = false;    // a reader sets it for a local log-on
    bool AnsiEnabled = false;  // preset by SFDOORS.DAT, TRIBBS.SYS, DOOR32.SYS
    int16_t TimeAdjust = 0;   // read by the USERS.SYS writer
    std::string DoorTitle;    // the PCBoard caller-log entry names the door
};

enum class DropFileEnd {
    Done,        // the record is filled, or the file is written
    CannotOpen,  // "Error reading System File!!", then the error report
    Error,       // the error report at once
    Message,     // bell, `message` on the sysop's screen, 4 s, the end; no report
    Quietly,     // the program ends at once: nothing shown, nothing written back
};

struct DropFileResult {
    DropFileEnd end = DropFileEnd::Done;
    int16_t code = 0;      // the error report's number; 0: the one for file's cause
    FileResult file;
    int16_t location = 0;  // the reader's location code
    std::string message;
    bool Ok() const { return end == DropFileEnd::Done; }
};

inline DropFileResult DropFileDone() { return {}; }
// A file that cannot be opened for reading (ENOENT gives error 53).
inline DropFileResult DropFileCannotOpen(FileResult failed, int16_t location) {
    return {DropFileEnd::CannotOpen, 0, failed, location, {}};
}
inline DropFileResult DropFileFailed(FileResult failed, int16_t location) {
    return {DropFileEnd::Error, 0, failed, location, {}};
}
// An error number of the report's table (6 "Overflow", 62 "Input Past End" ...).
inline DropFileResult DropFileError(int16_t code, int16_t location) {
    return {DropFileEnd::Error, code, {}, location, {}};
}
inline DropFileResult DropFileMessage(const std::string& text) {
    return {DropFileEnd::Message, 0, {}, 0, text};
}
inline DropFileResult DropFileEndQuietly() { return {DropFileEnd::Quietly, 0, {}, 0, {}}; }
