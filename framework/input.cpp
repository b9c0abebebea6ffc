// The field editor: one line typed by the caller or the sysop, echoed on
// both sides and wrapped at word boundaries, while the session is kept
// alive (time-outs, time limit, status line, carrier, sysop keys).
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include "dropfiles/session.h"
#include "framework/display.h"
#include "framework/vestra.h"
#include "platform/clock.h"
#include "platform/serial.h"
#include "terminal/console_keys.h"
#include "terminal/input_wait.h"
#include "terminal/line_output.h"
#include "terminal/local_screen.h"

namespace {

constexpr size_t MaxWrappedLines = 20;
// A field without a maximum length holds what 21 rows hold; a line without
// blanks never wraps, and would otherwise grow for as long as bytes come.
constexpr size_t LongestUnlimitedField = (MaxWrappedLines + 1) * 80;
constexpr int32_t SecondsPerDay = 86400;
constexpr char EnterChar = 13, DeleteChar = 127;

struct Field {
    int16_t maxLength;
    int64_t timeout;           // seconds, 0 = none
    int16_t echoFg, echoBg;
    bool autoEnter, echo;
    int32_t startSecond;
    int16_t firstColumn;       // where the first line's text begins
    std::vector<std::string> wrapped;
    size_t wrappedChars = 0;

    size_t Total() const { return wrappedChars + KeyBuffer.size(); }
    bool Full() const { return maxLength > 0 && Total() >= static_cast<size_t>(maxLength); }
};

// --- waiting -------------------------------------------------------------

// Every deadline of the loop falls on a whole second of the clock, so the
// loop sleeps until just after the next second begins.
constexpr int WakeMarginMs = 5, LongestWaitMs = 1000;

void WaitForNextSecond() {
    const int wait = 1000 - ClockMillisecondsIntoSecond() + WakeMarginMs;
    WaitForInput(std::clamp(wait, 1, LongestWaitMs));
}

// --- the passes' steps ---------------------------------------------------

// The redraw is due once per half minute of the clock. A pass that slept
// through the very second (a loaded machine) still redraws late rather
// than skipping a whole half minute.
int32_t LastHalfMinute = -1;

void RedrawStatusOnTheHalfMinute(int32_t now) {
    const int32_t halfMinute = now / 30;
    if (LastHalfMinute < 0) LastHalfMinute = halfMinute;
    if (halfMinute == LastHalfMinute) return;
    LastHalfMinute = halfMinute;
    DrawStatusLine();
}

// The caller's character, 0 for none. A key sequence is one key that is
// no text: its Escape is all the field sees of it.
uint8_t ReadRemote() {
    if (DoorState.LocalMode) return 0;
    const std::string key = ReadCallerKey();
    return key.empty() ? 0 : static_cast<uint8_t>(key[0]);
}

void Echo(std::string text, const Field& f) {
    DoorState.MarkupOff = true;
    ShowText(text, f.echoFg, f.echoBg, 0, 0, 0, 0, 0, 0, 0, 0);
}

void MoveCursorBack() {
    if (DoorState.CursorCol > 1) {
        --DoorState.CursorCol;
    } else {
        DoorState.CursorCol = 80;
        if (DoorState.CursorRow > 1) --DoorState.CursorRow;
    }
}

void Backspace(Field& f) {
    if (!KeyBuffer.empty()) {
        KeyBuffer.pop_back();
        // Unechoed input has nothing on screen to take back.
        if (!f.echo) return;
        MoveCursorBack();
        const int row = DoorState.CursorRow, col = DoorState.CursorCol;
        if (SessionInfo.LocalDisplay) {
            ScreenPutCell(row, col, ' ', ScreenGetCell(row, col).attr);
            ScreenSetCursor(row, col);
        }
        // The blank in the field's colours: the echo before ended in "[0m".
        SendRemoteInColours("\b \b", f.echoFg, f.echoBg);
        return;
    }
    if (f.wrapped.empty()) return;
    KeyBuffer = f.wrapped.back();
    f.wrapped.pop_back();
    f.wrappedChars -= KeyBuffer.size();
    const int16_t lineStart = f.wrapped.empty() ? f.firstColumn : 1;
    DoorState.CursorCol = static_cast<int16_t>(std::min<size_t>(80, KeyBuffer.size() + lineStart));
    DoorState.CursorRow = static_cast<int16_t>(std::max(1, DoorState.CursorRow - 1));
    ShowText("", 0, 0, 0, 0, DoorState.CursorRow, DoorState.CursorCol, 0, 0, 0, 0);
}

// Moves the last word to a new row. Returns true when the field is full:
// a 21st wrapped line ends it as Enter does, with nothing typed lost.
// `columnAfter` is the column right of the last character typed: 81 for
// one typed in column 80, where the cursor itself stops.
bool WrapLine(Field& f, int columnAfter) {
    const size_t blank = KeyBuffer.rfind(' ');
    if (blank == std::string::npos) return false;
    if (f.wrapped.size() >= MaxWrappedLines) return true;
    const std::string rest = KeyBuffer.substr(blank + 1);
    f.wrapped.push_back(KeyBuffer.substr(0, blank + 1));
    f.wrappedChars += blank + 1;
    KeyBuffer = rest;
    DoorState.CursorCol = static_cast<int16_t>(columnAfter - static_cast<int>(rest.size()));
    ShowText(std::string(rest.size(), ' '), f.echoFg, f.echoBg, 0, 0, 0, 0, 1, 0, 0, 0);
    if (!rest.empty()) Echo(rest, f);
    return false;
}

// Returns true when the field is complete.
bool TypeCharacter(Field& f, char ch) {
    DoorState.LastActivity = SecondsOfDay();
    if (f.Full() && !f.autoEnter) {
        ShowText("", f.echoFg, f.echoBg, 0, 1, 0, 0, 0, 0, 0, 0);
        return false;
    }
    const int columnAfter = DoorState.CursorCol + 1;
    if (f.echo) Echo(std::string(1, ch), f);
    KeyBuffer += ch;
    if (f.echo && columnAfter > 79 && WrapLine(f, columnAfter)) return true;
    if (f.maxLength <= 0 && f.Total() >= LongestUnlimitedField) return true;
    return f.Full() && f.autoEnter;
}

bool Printable(uint8_t ch) {
    if (ch <= 31 || ch == DeleteChar) return false;
    return ch < 128 || DoorState.HighAsciiAllowed;
}

int32_t SecondsSince(int32_t then) { return SecondsBetween(then, SecondsOfDay()); }

bool FieldTimedOut(const Field& f) {
    return f.timeout != 0 && SecondsSince(f.startSecond) > f.timeout;
}

// The time the sysop spends in a chat or the shell is not the caller's: the
// menu's field would time out and end the door the moment a chat is over.
void ServeSysopKey(Field& f, const std::string& key) {
    const int32_t before = SecondsOfDay();
    HandleSysopKey(KeyCode(key));
    f.startSecond = (f.startSecond + SecondsSince(before)) % SecondsPerDay;
}

void JoinWrappedLines(const Field& f) {
    std::string whole;
    for (const std::string& line : f.wrapped) whole += line;
    KeyBuffer = whole + KeyBuffer;
}

}  // namespace

FieldAnswer InputField(int16_t maxLength, int32_t timeout, int16_t echoFg, int16_t echoBg,
                       int16_t autoEnter, const std::string& prompt, int16_t promptFg,
                       int16_t promptBg, int16_t row, int16_t column, int16_t echo) {
    SetErrorLocation(0);
    KeyBuffer.clear();
    DoorState.LastKeyWasEnter = false;
    DoorState.LastActivity = SecondsOfDay();
    Field f{maxLength, std::llabs(int64_t{timeout}), echoFg, echoBg, autoEnter == 1,
            echo == 1, DoorState.LastActivity, 1, {}, 0};

    std::string shown = prompt;
    ShowText(shown, promptFg, promptBg, 0, 0, row, column, 0, 0, 0, 1);
    // The typed text begins after the prompt, so that is where a wrapped
    // first line is taken back to.
    f.firstColumn = DoorState.CursorCol;

    for (;;) {
        CheckTime(DoorState.LastActivity);
        const int32_t now = SecondsOfDay();
        RedrawStatusOnTheHalfMinute(now);
        // The local key goes first when both sides typed: the caller's key
        // stays unread on the line for the next pass.
        const std::string local = ConsoleReadKey();
        const uint8_t remote = local.empty() ? ReadRemote() : 0;
        const uint8_t ch = !local.empty() ? static_cast<uint8_t>(local[0]) : remote;

        if (ch == BackspaceChar || ch == DeleteChar) {
            Backspace(f);
        } else if (ch == EnterChar) {
            break;
        } else if (Printable(ch) && TypeCharacter(f, static_cast<char>(ch))) {
            break;
        }
        if (!local.empty()) {
            DoorState.LastActivity = SecondsOfDay();
            if (DoorState.InChat && local == std::string(1, EscChar)) {
                KeyBuffer = local;
                DoorState.NoNewlineOnce = false;
                return {KeyBuffer};
            }
            ServeSysopKey(f, local);
        }
        if (FieldTimedOut(f)) {
            KeyBuffer.clear();
            DoorState.NoNewlineOnce = false;
            return {.timedOut = true};
        }
        // The echo leaves at once, not after the next pass's checks; keys
        // that came together still leave together.
        if (remote != 0 && SerialLine().Buffered() == 0) LineOutputFlush();
        if (remote == 0 && local.empty()) WaitForNextSecond();
    }

    if (DoorState.NoNewlineOnce) DoorState.NoNewlineOnce = false;
    else NewLines(1);
    JoinWrappedLines(f);
    return {KeyBuffer};
}

void PressEnter() {
    if (DoorState.CursorRow == LastSessionRow) NewLines(1);
    const bool ansi = DoorState.AnsiEnabled;
    const int16_t row = DoorState.CursorRow, col = DoorState.CursorCol;
    if (ansi) {
        ClearToEol(23, 1, 0);
        ShowText(" Press <%}ENTER}> to Continue ", 12, 0, 0, 0, 23, 0, 0, 1, 0, 1);
    } else {
        if (DoorState.CursorRow < 23) NewLines(1);
        ShowText(std::string(27, ' ') + " Press <ENTER> to Continue ", 15, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    DoorState.NoNewlineOnce = true;
    InputField(80, 0, 0, 0, 0, "", 11, 0, 0, 0, 0);
    if (ansi) {
        ClearToEol(23, 1, 0);
        DoorState.CursorRow = row;
        DoorState.CursorCol = col;
        if (SessionInfo.LocalDisplay) ScreenSetCursor(row, col);
    }
}
