// ShowText, ClearScreen, NewLines: every text of the session goes out here,
// to the caller's line and to the sysop's page.
#include "framework/display.h"

#include <algorithm>
#include <cstddef>
#include <vector>
#include "dropfiles/session.h"
#include "framework/boxit.h"
#include "framework/vestra.h"
#include "platform/local_screen.h"
#include "platform/serial.h"

namespace {

constexpr int16_t LastSessionRow = 23;
constexpr int16_t LastColumn = 80;
constexpr uint8_t BrightWhiteOnBlack = 0x0F;

const char* const ForegroundCodes[16] = {
    "[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;", "[0;35;", "[0;33;", "[0;37;",
    "[1;30;", "[1;34;", "[1;32;", "[1;36;", "[1;31;", "[1;35;", "[1;33;", "[1;37;"};
const char* const BackgroundCodes[8] = {"40m", "44m", "42m", "46m",
                                        "41m", "45m", "43m", "47m"};

const std::string ResetSequence = std::string(1, EscChar) + "[0m";

struct Marker {
    char ch;
    int16_t colour;
};
constexpr Marker Markers[] = {{'@', 11}, {'^', 12}, {'|', 13}, {'{', 14},
                              {'}', 15}, {'~', 9},  {'`', 10}};

int16_t MarkerColour(char c) {
    for (const Marker& m : Markers)
        if (m.ch == c) return m.colour;
    return -1;
}

// The coloured copy with, for each byte, whether markup inserted it; the
// plain copy is what was not inserted, so both copies always agree.
struct MarkedText {
    std::string bytes;
    std::vector<bool> inserted;

    void Append(const std::string& s, bool isInserted) {
        bytes += s;
        inserted.insert(inserted.end(), s.size(), isInserted);
    }
    std::string Plain() const {
        std::string out;
        for (size_t i = 0; i < bytes.size(); ++i)
            if (!inserted[i]) out += bytes[i];
        return out;
    }
};

// Bytes [from, to) of `src`, kept with their origin.
MarkedText Slice(const MarkedText& src, size_t from, size_t to) {
    MarkedText out;
    out.bytes = src.bytes.substr(from, to - from);
    out.inserted.assign(src.inserted.begin() + static_cast<std::ptrdiff_t>(from),
                        src.inserted.begin() + static_cast<std::ptrdiff_t>(to));
    return out;
}

void AppendMarked(MarkedText& dst, const MarkedText& src) {
    dst.bytes += src.bytes;
    dst.inserted.insert(dst.inserted.end(), src.inserted.begin(), src.inserted.end());
}

bool TextChar(const MarkedText& t, size_t i, char c) {
    return !t.inserted[i] && t.bytes[i] == c;
}

// Replaces each marked segment of `copy` by its colour pair and the text's
// own pair after it; scanning goes on inside the segment for inner ones.
void ApplyMarkup(MarkedText& copy, const std::string& ownPair, int16_t background) {
    for (size_t i = 0; i < copy.bytes.size(); ++i) {
        if (copy.inserted[i]) continue;
        const char marker = copy.bytes[i];
        int16_t colour = MarkerColour(marker);
        if (colour < 0) continue;
        size_t partner = i + 1;
        while (partner < copy.bytes.size() && !TextChar(copy, partner, marker)) ++partner;
        if (partner >= copy.bytes.size()) continue;

        bool dark = false, blink = false;
        size_t start = i;
        if (i >= 2 && ((TextChar(copy, i - 2, '%') && TextChar(copy, i - 1, '*')) ||
                       (TextChar(copy, i - 2, '*') && TextChar(copy, i - 1, '%')))) {
            dark = blink = true;
            start = i - 2;
        } else if (i >= 1 && TextChar(copy, i - 1, '*')) {
            dark = true;
            start = i - 1;
        } else if (i >= 1 && TextChar(copy, i - 1, '%')) {
            blink = true;
            start = i - 1;
        }
        if (dark) colour = static_cast<int16_t>(colour - 8);

        MarkedText joined = Slice(copy, 0, start);
        joined.Append(ResetSequence + ColorPair(colour, background, blink), true);
        AppendMarked(joined, Slice(copy, i + 1, partner));
        joined.Append(ResetSequence + ownPair, true);
        AppendMarked(joined, Slice(copy, partner + 1, copy.bytes.size()));
        copy = std::move(joined);
        i = start;  // the loop's step resumes just after where the segment began
    }
}

void ApplyCase(std::string& text, int16_t caseChange) {
    for (char& c : text) {
        if (caseChange == 1 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (caseChange == -1 && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
}

void KeepCursorInSession() {
    DoorState.CursorRow = std::clamp<int16_t>(DoorState.CursorRow, 1, LastSessionRow);
    DoorState.CursorCol = std::clamp<int16_t>(DoorState.CursorCol, 1, LastColumn);
}

std::string CursorPosition(int row, int column) {
    return std::string(1, EscChar) + "[" + std::to_string(row) + ";" +
           std::to_string(column) + "f";
}

// The sysop's page wraps at once after the last column, the caller's
// terminal only at the next character. A text that ends in the last column
// leaves the local cursor there, as the caller's does: otherwise the line
// end that follows would skip a row, or scroll the whole session area when
// it is the window's bottom row.
void WriteLocalAt(const std::string& output, size_t shownLength) {
    const int row = DoorState.CursorRow;
    ScreenSetCursor(row, DoorState.CursorCol);
    const bool endsInLastCell =
        shownLength > 0 && DoorState.CursorCol + shownLength - 1 == LastColumn;
    if (!endsInLastCell) {
        ScreenConsoleWrite(output);
        return;
    }
    const int top = ScreenWindowTop(), bottom = ScreenWindowBottom();
    if (row == bottom) ScreenSetWindow(top, ScreenRows);
    ScreenConsoleWrite(output);
    ScreenSetWindow(top, bottom);
    ScreenSetCursor(row, LastColumn);
}

bool LocalShown() { return SessionInfo.LocalDisplay != 0; }
bool RemoteShown() { return DoorState.LocalMode == 0; }

}  // namespace

std::string ColorPair(int foreground, int background, bool blink) {
    if (SessionInfo.ColorWanted == 0) {
        foreground = 15;
        background = 0;
    }
    const bool bright = foreground >= 8 && foreground <= 15;
    const char* fg = (foreground >= 0 && foreground <= 15) ? ForegroundCodes[foreground]
                                                           : ForegroundCodes[15];
    const char* bg = (background >= 0 && background <= 7) ? BackgroundCodes[background]
                                                          : BackgroundCodes[0];
    std::string pair = std::string(1, EscChar) + fg + bg;
    if (!blink) return pair;
    std::string blinking = pair;
    blinking[2] = '5';
    // Bold and blink together need the bright pair first, then the blinking one.
    return bright ? pair + blinking : blinking;
}

void SendRemote(const std::string& bytes) {
    if (!RemoteShown() || bytes.empty()) return;
    SerialSendText(bytes);
    // A carrier drop found while sending ends the session right after the send.
    CheckCarrierEvent();
}

void WriteLocal(const std::string& bytes) {
    if (LocalShown()) ScreenConsoleWrite(bytes);
}

void ShowText(std::string& text, int16_t foreground, int16_t background,
              int16_t blink, int16_t bell, int16_t row, int16_t column,
              int16_t newline, int16_t centre, int16_t caseChange, int16_t markup) {
    if (row != 0) DoorState.CursorRow = row;
    if (column != 0) DoorState.CursorCol = column;
    ApplyCase(text, caseChange);

    const std::string ownPair = ColorPair(foreground, background, blink != 0);
    MarkedText copy;
    copy.Append(ownPair, true);
    copy.Append(text, false);
    if (markup != 0 && DoorState.MarkupOff == 0) {
        ApplyMarkup(copy, ownPair, background);
    }
    const std::string plain = copy.Plain();

    KeepCursorInSession();
    if (centre == 1 && plain.size() <= static_cast<size_t>(LastColumn)) {
        const int16_t room = static_cast<int16_t>(LastColumn - plain.size());
        DoorState.CursorCol = room <= 1 ? 1 : static_cast<int16_t>(room / 2);
    }

    std::string output;
    if (DoorState.AnsiEnabled != 0) {
        output = CursorPosition(DoorState.CursorRow, DoorState.CursorCol) +
                 (SessionInfo.ColorWanted != 0 ? copy.bytes : plain) + ResetSequence;
    } else {
        output = plain;
    }

    if (LocalShown()) {
        // The caller's terminal comes to this text reset by the last one's
        // "[0m"; a dark blinking pair sets no boldness of its own.
        if (DoorState.AnsiEnabled != 0 && SessionInfo.ColorWanted != 0) ScreenSetAttr(0x07);
        WriteLocalAt(output, plain.size());
    }
    if (RemoteShown()) SendRemote(bell != 0 ? output + '\a' : output);

    DoorState.CursorCol = static_cast<int16_t>(
        std::min<size_t>(LastColumn, DoorState.CursorCol + plain.size()));
    if (newline != 0) NewLines(1);

    ScreenSetAttr(BrightWhiteOnBlack);
    DoorState.MarkupOff = 0;
}

void ShowText(const std::string& text, int16_t foreground, int16_t background,
              int16_t blink, int16_t bell, int16_t row, int16_t column,
              int16_t newline, int16_t centre, int16_t caseChange, int16_t markup) {
    std::string copy = text;
    ShowText(copy, foreground, background, blink, bell, row, column, newline, centre,
             caseChange, markup);
}

void ShowText(std::string&& text, int16_t foreground, int16_t background,
              int16_t blink, int16_t bell, int16_t row, int16_t column,
              int16_t newline, int16_t centre, int16_t caseChange, int16_t markup) {
    ShowText(text, foreground, background, blink, bell, row, column, newline, centre,
             caseChange, markup);
}

void ShowText(const char* text, int16_t foreground, int16_t background,
              int16_t blink, int16_t bell, int16_t row, int16_t column,
              int16_t newline, int16_t centre, int16_t caseChange, int16_t markup) {
    std::string copy = text ? text : "";
    ShowText(copy, foreground, background, blink, bell, row, column, newline, centre,
             caseChange, markup);
}

void ClearScreen(int16_t& background) {
    DoorState.CursorRow = 1;
    DoorState.CursorCol = 1;
    if (background >= 8 && background <= 31) background = static_cast<int16_t>(background % 8);
    else if (background < 0 || background > 31) background = 0;

    const std::string clearText = ColorPair(15, background, false) + EscChar + "[2J";
    if (RemoteShown()) SendRemote(DoorState.AnsiEnabled != 0 ? clearText : "\f");
    if (LocalShown()) {
        ScreenSetCursor(1, 1);
        if (DoorState.AnsiEnabled != 0) ScreenConsoleWrite(clearText + CrLf);
        else ScreenClearWindow();
        DrawStatusLine();
    }
}

void ClearScreen(int16_t&& background) {
    int16_t value = background;
    ClearScreen(value);
}

void NewLines(int16_t count) {
    for (int16_t i = 0; i < count; ++i) {
        SendRemote(CrLf);
        WriteLocal(CrLf);
        if (DoorState.CursorRow < LastSessionRow) {
            ++DoorState.CursorRow;
        } else {
            DoorState.CursorRow = LastSessionRow;
            if (KeyBuffer != "\r") SendRemote(CrLf);
        }
    }
    if (count >= 1) DoorState.CursorCol = 1;
}
