// The caller's time accounts and the sysop's two status rows (24 and 25),
// drawn on the local page only: the caller never sees them.
#include <algorithm>
#include <string>
#include "dropfiles/session.h"
#include "framework/chat.h"
#include "framework/vestra.h"
#include "platform/clock.h"
#include "platform/gcc_warnings.h"
#include "terminal/local_screen.h"

namespace {

constexpr uint8_t StatusAttr = 0x70;      // black on light grey
constexpr uint8_t NodeAttr = 0x4E;        // yellow on red
constexpr uint8_t BlinkFlag = 0x80;
constexpr uint8_t SessionAttr = 0x0F;     // bright white on black
constexpr int16_t MinutesPerDay = 1440;
// The minutes used may start here (from 1000 on): row 24's left-hand
// texts end before it.
constexpr int RightFieldsColumn = 70;

// Writes `text` from `column` on, clipped at column 80; returns the column
// after it.
int Put(int row, int column, const std::string& text, uint8_t attr) {
    for (char c : text) {
        if (column > ScreenCols) break;
        ScreenPutCell(row, column++, static_cast<uint8_t>(c), attr);
    }
    return column;
}

void BlankStatusRows() {
    for (int row = 24; row <= 25; ++row) Put(row, 1, std::string(ScreenCols, ' '), StatusAttr);
}

// The number right-aligned so that it ends in column 73: "###" from
// column 71, "####" from column 70 once it reaches 1000.
void PutMinutes(int row, int16_t minutes) {
    std::string text = std::to_string(minutes);
    if (text.size() < 3) text.insert(0, 3 - text.size(), ' ');
    Put(row, 74 - static_cast<int>(text.size()), text, StatusAttr);
}

int PutNode() {
    const int16_t node = SessionInfo.Node;
    return Put(24, 1, std::to_string(node) + (node < 10 ? " " : ""), NodeAttr);
}

bool HostKeepsAfterCallAction() {
    return SessionInfo.DropFileKind == PcboardSysKind || SessionInfo.DropFileKind == UsersSysKind;
}

std::string YesNo(bool flag) { return flag ? "Y" : "N"; }

// Text area, colour and cursor as the session left them.
void BackToSession() {
    ScreenSetWindow(1, LastSessionRow);
    ScreenSetAttr(SessionAttr);
    ScreenSetCursor(DoorState.CursorRow, DoorState.CursorCol);
}

void DrawNormalPage() {
    BlankStatusRows();
    int column = PutNode();
    std::string line = "(" + SessionInfo.ConnectSpeed;
    if (!DoorState.LocalMode && SessionInfo.ErrorCorrected) line += "E";
    line += ") " + SessionInfo.FullName;

    // A long name gives way to the title, which still ends before the
    // right-hand fields.
    const std::string title = DoorTitle + DoorVersion;
    const int titleSize = static_cast<int>(title.size());
    const int room = RightFieldsColumn - titleSize - 2 - column;
    if (static_cast<int>(line.size()) > room) line.resize(static_cast<size_t>(std::max(room, 0)));
    column = Put(24, column, line, StatusAttr);

    const int centred = (79 - titleSize) / 2;
    const int titleColumn = std::max({centred, column + 2, 1});
    Put(24, titleColumn, title.substr(0, static_cast<size_t>(std::max(
                                             RightFieldsColumn - titleColumn, 0))), StatusAttr);
    PutMinutes(24, SessionInfo.MinutesUsed);
    if (HostKeepsAfterCallAction()) {
        const std::string action = SessionInfo.AfterCallAction.empty()
                                       ? " " : SessionInfo.AfterCallAction.substr(0, 1);
        Put(24, 74, action, StatusAttr | BlinkFlag);
    }
    Put(24, 75, SessionInfo.LogonTime, StatusAttr);

    Put(25, 1, DoorState.AnsiEnabled ? "G" : "A", StatusAttr);
    Put(25, 3, "(" + SessionInfo.LastCallDate + ")  ", StatusAttr);
    Put(25, 15, "Sec(0)=" + std::to_string(SessionInfo.SecurityLevel), StatusAttr);
    column = Put(25, 27, "Times On=" + TimesOnText(SessionInfo.TimesOn), StatusAttr);
    Put(25, column, "  Up:Dn=" + std::to_string(SessionInfo.Uploads) + ":" +
                        std::to_string(SessionInfo.Downloads), StatusAttr);
    Put(25, 60, "HOME=Help", StatusAttr);
    PutMinutes(25, SessionInfo.MinutesLeft);
    Put(25, 75, ClockHoursMinutes(), StatusAttr);
}

void DrawHelpPage() {
    BlankStatusRows();
    const bool host = HostKeepsAfterCallAction();
    std::string row24 = host ? "ALT-N = NEXT   ALT-X = DOS    " : " ";
    row24 += host ? "\x18 = Time+   " : "\x18 = Add Time     ";
    row24 += host ? "\x19 = Time-   " : "\x19 = Subtract Time     ";
    row24 += host ? "\x1a = Level+   " : "\x1a = Add Level     ";
    row24 += host ? "\x1b = Level-" : "\x1b = Subtract Level ";
    Put(24, PutNode(), row24, StatusAttr);
    Put(25, 1, "  F3=Print[" + YesNo(SessionInfo.PrinterOn) + "]  F4=Page[" +
                   YesNo(SessionInfo.PageBellOn) + "]  F5=Shell  F7=Alarm[" +
                   YesNo(SessionInfo.CallerAlarmOn) + "]  F8=Dump  F9=Display  F10=Chat",
        StatusAttr);
}

NORVX_RESTRICT_FALSE_POSITIVE_BEGIN
std::string WithThousands(int value) {
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
    return digits;
}
NORVX_RESTRICT_FALSE_POSITIVE_END

}  // namespace

std::string TimesOnText(int16_t timesOn) {
    if (timesOn >= 10) return WithThousands(timesOn);  // "##" to "##,###" fit exactly
    // A plain number: a blank (or minus) for the sign, and one blank after.
NORVX_RESTRICT_FALSE_POSITIVE_BEGIN
    return (timesOn < 0 ? "-" : " ") + std::to_string(std::abs(timesOn)) + " ";
NORVX_RESTRICT_FALSE_POSITIVE_END
}

void UpdateTimeAccounts(int16_t nowMinute) {
    // The end of summer time sets the clock back an hour: that is no day in
    // the door, which would leave the caller no time at all.
    SessionInfo.MinutesInDoor = MinutesBetween(DoorState.DoorStartMinute, nowMinute);
    int beforeDoor = DoorState.DoorStartMinute - SessionInfo.LogonMinute;
    if (beforeDoor < 0) beforeDoor += MinutesPerDay;
    SessionInfo.MinutesUsed = static_cast<int16_t>(beforeDoor + SessionInfo.MinutesInDoor);
    // Worked out wide and held in the field: a host's "unlimited" time plus
    // the sysop's extra minutes must not wrap round to no time at all. The
    // running chat's minutes are not the caller's.
    const int left = SessionInfo.MinutesAtEntry - DoorState.TimeAdjust -
                     SessionInfo.MinutesInDoor + ChatMinutesSoFar(nowMinute);
    SessionInfo.MinutesLeft = static_cast<int16_t>(std::clamp(left, 0, 32767));
}

void DrawStatusLine() {
    UpdateTimeAccounts(MinuteOfDay());
    if (!SessionInfo.LocalDisplay) return;
    DrawNormalPage();
    BackToSession();
    DoorState.HelpShown = false;
}

void DrawStatusHelp() {
    if (DoorState.HelpShown) {
        DoorState.HelpShown = false;
        DrawStatusLine();
        return;
    }
    DoorState.HelpShown = true;
    if (!SessionInfo.LocalDisplay) return;
    DrawHelpPage();
    BackToSession();
}
