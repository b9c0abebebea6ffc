// The one error mechanism: a run-time failure anywhere reaches ReportError
// with a code of the error table, shows the "ERROR!" screen and is appended
// to VESTRA.ERR.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include "dropfiles/door32sys.h"
#include "dropfiles/kept.h"
#include "dropfiles/session.h"
#include "framework/session_internal.h"
#include "framework/vestra.h"
#include "platform/clock.h"
#include "platform/error_codes.h"
#include "platform/files.h"
#include "platform/serial.h"
#include "platform/text.h"
#include "platform/gcc_warnings.h"
#include "terminal/line_output.h"

namespace {

namespace E = ErrorCode;

constexpr uint8_t BlinkingLightRedOnBlack = 0x8C;
constexpr uint8_t BrightWhiteOnBlack = 0x0F;

int16_t ErrorLocation = 0;
std::string ErrorDetail;
ErrorLogHook LogHook = nullptr;
bool TrappedErrorNoted = false;
int16_t TrappedCode = 0, TrappedLocation = 0;
bool Reporting = false;

struct ErrorEntry {
    int16_t code;
    const char* text;
};

constexpr ErrorEntry ErrorTable[] = {
    {E::NextWithoutFor, "NEXT without FOR"},
    {E::SyntaxError, "Syntax Error"},
    {E::ReturnWithoutGosub, "RETURN without GOSUB"},
    {E::OutOfData, "Out of DATA"},
    {E::IllegalFunctionCall, "Illegal Function Call"},
    {E::Overflow, "Overflow"},
    {E::OutOfMemory, "Out of Memory"},
    {E::SubscriptOutOfRange, "Subscript out of range"},
    {E::DuplicateDefinition, "Duplicate Definition"},
    {E::DivisionByZero, "Division by Zero"},
    {E::TypeMismatch, "Type Mismatch"},
    {E::OutOfStringSpace, "Out of String Space"},
    {E::DeviceTimeout, "Device Timeout"},
    {E::ForWithoutNext, "FOR without NEXT"},
    {E::WhileWithoutWend, "WHILE without WEND"},
    {E::WendWithoutWhile, "WEND without WHILE"},
    {E::FieldOverflow, "FIELD overflow"},
    {E::BadFileNumber, "Bad File Number"},
    {E::FileNotFound, "File not found"},
    {E::BadFileMode, "Bad File Mode"},
    {E::FileAlreadyOpen, "File already OPEN"},
    {E::DeviceIoError, "Device I/O Error"},
    {E::FileAlreadyExists, "File Already Exists"},
    {E::DiskFull, "Disk Full"},
    {E::InputPastEnd, "Input Past End"},
    {E::BadRecordNumber, "Bad record number"},
    {E::BadFileName, "Bad file name"},
    {E::DeviceUnavailable, "Device unavailable"},
    {E::PermissionDenied, "Permission denied"},
    {E::PathFileAccessError, "Path/File access error"},
    {E::PathNotFound, "Path not found"},
};

void ClockTexts(std::string& date, std::string& time) {
    const ClockTime now = ClockNow();
    date = TwoDigits(now.month) + "-" + TwoDigits(now.day) + "-" + std::to_string(now.year);
    time = TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second);
}

// The readers' locations whose failure is shown on the sysop's screen
// alone: the caller's line is not theirs yet.
constexpr int16_t LocalOnlyLocations[] = {10, 20, 30, 40, 50, 60, 70};

bool SwitchesToLocal(int16_t location) {
    return std::ranges::find(LocalOnlyLocations, location) != std::end(LocalOnlyLocations);
}

bool SameFile(int a, int b) {
    struct stat sa, sb;
    if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
    if (S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode)) return sa.st_rdev == sb.st_rdev;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Standard error is the caller's line when the host gave him stdio (/FD)
// or his DOOR32.SYS handle is the same file: he must never see it.
bool StandardErrorIsCallersLine() {
    if (DoorState.FossilMode && (SameFile(2, 0) || SameFile(2, 1))) return true;
    const int handle = DropFileKeptAtRead().door32.handle;
    return SessionInfo.DropFileKind == Door32SysKind && handle >= 0 && SameFile(2, handle);
}

// No caller: command-line local mode, or a local log-on by the drop file.
bool CallerExpected() {
    return !DoorState.CommandLineLocal && SessionInfo.ConnectSpeed != "LOCAL";
}

// Before the drop file names the caller's line, only standard input and
// output (/FD) are known to be his.
bool CallersLineReady() {
    if (SerialPortOpened) return true;
    if (!DoorState.FossilMode || SessionInfo.DropFileKind == Door32SysKind) return false;
    if (SerialOpen(SessionInfo.ComPort, DoorState.IrqNumber, true) != FossilPresent) return false;
    SerialPortOpened = true;
    return true;
}

void PassOnDetail(int16_t code, int16_t location) {
    TellSysop(ErrorDetailLine(code, location, ErrorDetail));
}

}  // namespace

void TellSysop(const std::string& line) {
    if (LogHook) LogHook(line);
    if (!StandardErrorIsCallersLine()) SetEndMessage("norvx: " + line);
}

void TellCallerDoorCannotRun() {
    if (!CallerExpected() || !CallersLineReady()) return;
    LineOutputEnd();
    const std::string plain = DoorState.AnsiEnabled ? std::string(1, EscChar) + "[0m" : "";
    SerialSendText(CrLf + plain + DoorCannotRunText + CrLf);
}

[[noreturn]] void EndFailedSession() {
    TellCallerDoorCannotRun();
    if (SerialPortOpened) {
        LineOutputEnd();
        SerialClose();
        SerialPortOpened = false;
    }
    EndProgram(FailedSessionExitCode);
}

const char* ErrorText(int16_t code) {
    for (const ErrorEntry& entry : ErrorTable)
        if (entry.code == code) return entry.text;
    return "Undefined error";
}

NORVX_RESTRICT_FALSE_POSITIVE_BEGIN
std::string StrNumber(int32_t value) {
    return (value < 0 ? "" : " ") + std::to_string(value);
}
NORVX_RESTRICT_FALSE_POSITIVE_END

std::string PrintedNumber(int32_t value) { return StrNumber(value) + " "; }

std::string ErrorFileLine(int16_t code, int16_t location, bool closeDoorForm,
                          const std::string& date, const std::string& time) {
    return "Vestra: ERROR # " + PrintedNumber(code) +
           (closeDoorForm ? " AT LINE " : " in Line") + PrintedNumber(location) +
           " ON " + date + " AT " + time;
}

// The error file is the last record of a failing session: a failure to
// write it has nowhere left to go.
void AppendErrorFileLine(int16_t code, int16_t location, bool closeDoorForm) {
    std::string date, time;
    ClockTexts(date, time);
    const std::string line = ErrorFileLine(code, location, closeDoorForm, date, time) + "\r\n";
    AppendToFile("VESTRA.ERR", line);
}

bool TakeTrappedError(int16_t& code, int16_t& location) {
    if (!TrappedErrorNoted) return false;
    code = TrappedCode;
    location = TrappedLocation;
    TrappedErrorNoted = false;
    return true;
}

void SetErrorLocation(int16_t location) { ErrorLocation = location; }
int16_t CurrentErrorLocation() { return ErrorLocation; }

void NoteTrappedError(int16_t code, int16_t location) {
    TrappedErrorNoted = true;
    TrappedCode = code;
    TrappedLocation = location;
}

void ClearTrappedError() { TrappedErrorNoted = false; }

int16_t ErrorCodeFromErrno(int err) {
    switch (err) {
        case ENOENT: return E::FileNotFound;
        case EACCES: case EPERM: case EROFS: case EBUSY: case ETXTBSY: return E::PermissionDenied;
        case ENOSPC: case EDQUOT: case EFBIG: return E::DiskFull;
        case EIO: case EPIPE: return E::DeviceIoError;
        case ENOTDIR: case ELOOP: return E::PathNotFound;
        case EEXIST: return E::FileAlreadyExists;
        // Too many open files has no text of its own in the table.
        case EISDIR: case EXDEV: case ENOTEMPTY: case EMFILE: case ENFILE: return E::PathFileAccessError;
        case ENAMETOOLONG: return E::BadFileName;
        case EBADF: return E::BadFileNumber;
        case ENOMEM: return E::OutOfMemory;
        case EBADMSG: return E::InputPastEnd;  // a file that ends inside a record
        case ENXIO: case ENODEV: return E::DeviceUnavailable;
        case ETIMEDOUT: return E::DeviceTimeout;
        case EINVAL: case ERANGE: return E::IllegalFunctionCall;
        default: return E::DeviceIoError;
    }
}

void SetErrorDetail(const std::string& detail) { ErrorDetail = detail; }
void SetErrorLogHook(ErrorLogHook hook) { LogHook = hook; }

std::string ErrorDetailLine(int16_t code, int16_t location, const std::string& detail) {
    std::string line = "error " + std::to_string(code) + " (" + ErrorText(code) + ")";
    if (location != 0) line += " at location " + std::to_string(location);
    return detail.empty() ? line : line + ": " + detail;
}

void RaiseError(int16_t code) { ReportError(code, ErrorLocation); }

void RaiseErrno(int err) {
    if (ErrorDetail.empty()) ErrorDetail = std::strerror(err);
    RaiseError(ErrorCodeFromErrno(err));
}

void RaiseErrorAbout(int16_t code, const std::string& detail) {
    ErrorDetail = detail;
    RaiseError(code);
}

void RaiseFileErrorAbout(const FileResult& result, const std::string& what) {
    ErrorDetail = what + ": " + FileErrorText(result);
    RaiseError(ErrorCodeFromErrno(result.error));
}

void ReportError(int16_t code, int16_t location) {
    // An error inside the report itself ends at once rather than looping.
    if (Reporting) EndProgram(FailedSessionExitCode);
    Reporting = true;
    // A hang-up now must not cut the report short before VESTRA.ERR is written.
    SerialCarrierWatch(false);
    if (SwitchesToLocal(location)) {
        DoorState.LocalMode = true;
        SetLocalDisplay(true);
    }
    ConfigClose();
    LocalClearAll();
    LocalBell();
    LocalErrorBanner();
    LocalPrintAt(20, 20, ErrorText(code), BlinkingLightRedOnBlack);
    LocalPrintAt(20, 20 + static_cast<int>(std::string(ErrorText(code)).size()),
                 "  Aborting.......", BrightWhiteOnBlack);
    WaitForLocalKey(2);
    AppendErrorFileLine(code, location, false);
    PassOnDetail(code, location);
    EndFailedSession();
}
