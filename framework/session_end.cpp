// The end of every session: goodbye, the drop file back to the host, the
// optional log-off with its hang-up, and the exit code for the host.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include "dropfiles/putsys.h"
#include "dropfiles/session.h"
#include "framework/session_internal.h"
#include "framework/vestra.h"
#include "platform/serial.h"
#include "platform/sysop_console.h"
#include "platform/text.h"
#include "terminal/line_output.h"
#include "terminal/renderer.h"

namespace {

std::string EndMessage;

void Show(std::string text, int16_t foreground, int16_t newline, int16_t centre,
          int16_t markup) {
    ShowText(text, foreground, 0, 0, 0, 0, 0, newline, centre, 0, markup);
}

void ShowGoodbye() {
    const std::string bbs = Trimmed(DoorState.BbsName);
    const std::string thanks = "Thank you for using ^" + DoorTitle + "^";
    const std::string reload = "Please wait while |" + bbs + "| reloads.";
    const bool ansi = DoorState.AnsiEnabled;
    NewLines(1);
    if (ansi) {
        Show(thanks, Colour::Yellow, 1, 1, 1);
    } else {
        const int16_t blanks = GoodbyeBlanks("Thank YOU FOR USING " + DoorTitle);
        Show(std::string(blanks, ' ') + thanks, Colour::Yellow, 1, 0, 1);
    }
    NewLines(1);
    if (ansi) {
        Show(reload, Colour::LightCyan, 0, 1, 1);
    } else {
        const int16_t blanks = GoodbyeBlanks("PLEASE WAIT WHILE " + bbs + " RELOADS.");
        Show(std::string(blanks, ' ') + reload, Colour::LightCyan, 0, 0, 1);
    }
    Show(" ", Colour::White, 1, 0, 0);
}

void WriteBack() {
    switch (WriteDropFile(DropFileStateNow(), DropFileKeptAtRead())) {
        case WriteBackResult::Written:
        case WriteBackResult::NothingToWrite:
            return;
        case WriteBackResult::Failed:
            EndOnDropFileFailure(LastWriteBackFailure(), true);
        case WriteBackResult::NoWriter:
            LocalBell();
            LocalClearAll();
            LocalErrorBanner();
            LocalPrintAt(20, 20, "Error writing System File!!", 0x07);
            WaitSeconds(4);
            return;
    }
}

int LogOff() {
    const int16_t kind = SessionInfo.DropFileKind;
    const int exitCode = (kind == CallInfoBbsKind || kind == UserInfoDatKind) ? 1 : 62;
    NewLines(1);
    Show("Minutes Used:" + StrNumber(SessionInfo.MinutesUsed), Colour::LightCyan, 1, 0, 0);
    NewLines(1);
    Show("Thanks for calling, " + SessionInfo.FirstName + "!", Colour::LightGreen, 1, 0, 0);
    if (!DoorState.LocalMode) {
        SerialCarrierWatch(false);
        WaitSeconds(2);
        SerialSetDtr(0);
        WaitSeconds(2);
        SerialSetDtr(1);
        WaitSeconds(2);
        LineOutputEnd();  // the modem command goes out as it is
        SerialSendText("ATH1" + CrLf);
        WaitSeconds(2);
    }
    return exitCode;
}

}  // namespace

int16_t GoodbyeBlanks(const std::string& countedText) {
    const int free = 80 - std::min<int>(static_cast<int>(countedText.size()), 78);
    int half = free / 2;
    if (free % 2 != 0 && half % 2 != 0) ++half;  // a half goes to the even neighbour
    return static_cast<int16_t>(half);
}

void CloseDoor(const std::string& mode) {
    SetErrorLocation(0);
    ConfigClose();
    const char first = mode.empty() ? ' ' : static_cast<char>(std::toupper(
                                                 static_cast<unsigned char>(mode[0])));
    int exitCode = 0;
    if (DoorState.CommandLineLocal) {
        LocalPrintLine("");
        LocalPrintLine("Returning you to DOS");
    } else {
        if (first == 'Y') ShowGoodbye();
        if (first == 'G') SessionInfo.LoggingOff = true;
        WriteBack();
    }
    if (SessionInfo.LoggingOff) exitCode = LogOff();
    int16_t code = 0, location = 0;
    if (TakeTrappedError(code, location)) AppendErrorFileLine(code, location, true);
    if (!DoorState.LocalMode && SerialPortOpened) {
        LineOutputEnd();
        SerialClose();
        SerialPortOpened = false;
    }
    EndProgram(exitCode);
}

void SetEndMessage(const std::string& line) { EndMessage = line; }

void EndProgram(int exitCode) {
    RenderFlush();
    ConsoleClose();
    if (!EndMessage.empty()) std::fprintf(stderr, "%s\n", EndMessage.c_str());
    LineOutputEnd();
    SerialClose();
    SerialPortOpened = false;
    std::exit(exitCode);
}
