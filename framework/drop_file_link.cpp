// The framework's side of the drop files: the state it lends a reader or
// writer, what the reader kept for the writer, and the screens and error
// report a failed one ends in.
#include <cstring>
#include "dropfiles/getsys.h"
#include "dropfiles/kept.h"
#include "dropfiles/session.h"
#include "framework/session_internal.h"
#include "framework/vestra.h"
#include "platform/files.h"

namespace {

constexpr uint8_t LightRedOnBlack = 0x0C;

// From the reader at start-up to the writer at session end.
DropFileKept KeptAtRead;

[[noreturn]] void FailDropFileName() {
    LocalBell();
    LocalPrintLine("");
    LocalPrintLine("Configuration error!  You must specify the path to one of the following:");
    LocalPrintLine("USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,");
    LocalPrintLine("DORINFOx.DEF, SFDOORS.DAT, GTUSER.BBS or TRIBBS.SYS");
    WaitSeconds(3);
    TellSysop("the drop file " + SessionInfo.DropFilePath +
              " is of no kind the door reads (configuration line 1 or /DROP:)");
    EndFailedSession();
}

void ReadGtUserLines() {
    SessionInfoRecord& s = SessionInfo;
    if (ConfigHasLine()) s.ComPort = ValueOf16(ConfigTakeLine());
    if (ConfigHasLine()) s.Node = ValueOf16(ConfigTakeLine());
    if (s.ComPort < 1) s.ComPort = 1;
    if (s.Node < 1) s.Node = 1;
}

int16_t ReportedCode(const DropFileResult& result) {
    return result.code != 0 ? result.code : ErrorCodeFromErrno(result.file.error);
}

// The reader may also have read the host's files it names (PCBoard's), so
// the path is the drop file's and the words are the system's.
std::string DropFileDetail(const DropFileResult& result, bool writing) {
    const DropFileChoice choice = ChooseDropFileReader(SessionInfo.DropFilePath);
    std::string detail = std::string(writing ? "writing back" : "reading") + " the " +
                         choice.name + " drop file " + ResolvePath(SessionInfo.DropFilePath);
    if (!result.file) detail += ": " + FileErrorText(result.file);
    return detail;
}

}  // namespace

const DropFileKept& DropFileKeptAtRead() { return KeptAtRead; }

DropFileState DropFileStateNow() {
    DropFileState state;
    state.LocalMode = DoorState.LocalMode;
    state.AnsiEnabled = DoorState.AnsiEnabled;
    state.TimeAdjust = DoorState.TimeAdjust;
    state.DoorTitle = DoorTitle;
    return state;
}

// The caller's line is not open yet when a reader fails: the sysop's
// screen only.
void EndOnDropFileFailure(const DropFileResult& result, bool writing) {
    switch (result.end) {
        case DropFileEnd::Done:
        case DropFileEnd::Error:
            break;
        case DropFileEnd::CannotOpen:
            LocalClearAll();
            LocalBell();
            LocalPrintAt(19, 20, "Error reading System File!!", LightRedOnBlack);
            WaitForLocalKey(4);
            break;
        case DropFileEnd::Message:
            LocalBell();
            LocalPrintLine(result.message);
            WaitForLocalKey(4);
            TellSysop(result.message);
            EndFailedSession();
        case DropFileEnd::Quietly:
            EndProgram(0);
    }
    SetErrorDetail(DropFileDetail(result, writing));
    ReportError(ReportedCode(result), result.location);
}

void ReadDropFile() {
    const DropFileChoice choice = ChooseDropFileReader(SessionInfo.DropFilePath);
    if (choice.what == DropFileChoiceKind::Unknown) FailDropFileName();
    if (choice.what == DropFileChoiceKind::GtUser) ReadGtUserLines();
    DropFileState state = DropFileStateNow();
    KeptAtRead = DropFileKept{};
    const DropFileResult result = choice.reader(state, KeptAtRead);
    DoorState.LocalMode = state.LocalMode;
    DoorState.AnsiEnabled = state.AnsiEnabled;
    if (!result.Ok()) EndOnDropFileFailure(result);
}
