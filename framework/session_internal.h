// Start-up and session end share these: the configuration file and the
// sysop-only screens of the failure paths.
#pragma once
#include <cstdint>
#include <string>

// Reads the whole configuration file; a failure goes to the error trap.
void ConfigOpen(const std::string& name);
// The next framework line; a file that ends too soon is error 62.
std::string ConfigTakeLine();
bool ConfigHasLine();
// Command-line local mode: the file is opened only when the door asks for
// its items, and the framework's lines are passed over then.
void ConfigOpenLater(const std::string& name);

// The sysop's page only (the caller's line is not open, or is being left).
void LocalClearAll();
void LocalBell();
void LocalPrintAt(int row, int column, const std::string& text, uint8_t attribute);
void LocalPrintLine(const std::string& text);
// The "ERROR!" banner in "#" letters at row 8, column 20.
void LocalErrorBanner();
// Waits `seconds`; a key on the sysop's keyboard ends the wait early.
void WaitForLocalKey(int seconds);

// True from a successful open of the caller's line until it is closed.
extern bool SerialPortOpened;

// A start-up failure's words for the sysop: NORVX.LOG through the error
// log hook, and standard error unless that is the caller's line.
void TellSysop(const std::string& line);
// A session that cannot go on ends with this exit code: 1 and 62 tell the
// host the caller logged off, 2 is a usage error.
constexpr int FailedSessionExitCode = 3;
inline constexpr char DoorCannotRunText[] = "This door cannot run now; the sysop has been told.";
// The caller, when he is on a line the door knows (the one it opened, or
// standard input and output with /FD), gets DoorCannotRunText.
void TellCallerDoorCannotRun();
// That line to the caller, the line closed, the program ended with
// FailedSessionExitCode.
[[noreturn]] void EndFailedSession();

// VESTRA.ERR, appended with CR LF; `closeDoorForm` picks " AT LINE ".
void AppendErrorFileLine(int16_t code, int16_t location, bool closeDoorForm);
// One line for standard error, written by EndProgram once the sysop's
// terminal has its modes back.
void SetEndMessage(const std::string& line);
// The trapped error noted and not cleared, once.
bool TakeTrappedError(int16_t& code, int16_t& location);

// The drop files (framework/drop_file_link.cpp): the state lent to a reader
// or writer, the reader OpenDoor runs, what it kept for the writer, and the
// end of a failed one.
struct DropFileState;
struct DropFileResult;
struct DropFileKept;
DropFileState DropFileStateNow();
void ReadDropFile();
const DropFileKept& DropFileKeptAtRead();
[[noreturn]] void EndOnDropFileFailure(const DropFileResult& result, bool writing = false);
