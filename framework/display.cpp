// ShowText, ClearScreen, NewLines: every text of the session goes out here,
// to the caller's line and to the sysop's page.
#include "framework/display.h"

#include <algorithm>
#include <cstddef>
#include <vector>
#include "dropfiles/session.h"
#include "framework/boxit.h"
#include "framework/carrier.h"
#include "framework/vestra.h"
#include "platform/serial.h"
#include "terminal/line_output.h"
#include "terminal/local_screen.h"

namespace {

constexpr int16_t LastColumn = 80;
constexpr uint8_t BrightWhiteOnBlack = 0x0F;
constexpr uint8_t PlainColours = 0x07;  // what "[0m" leaves

// The colours the caller's terminal draws in when the next text begins: a
// text ends in "[0m", a clear leaves its own pair set. The sysop's page
// begins each text there too, so a text without colours of its own
// (colour off) or a dark blinking pair, which sets no boldness, looks the
// same on both sides.
uint8_t CallerColours = PlainColours;

uint8_t PairColours(int foreground, int background) {
    if (!SessionInfo.ColorWanted) return BrightWhiteOnBlack;
    const int fg = (foreground >= 0 && foreground <= 15) ? foreground : 15;
    const int bg = (background >= 0 && background <= 7) ? background : 0;
    return static_cast<uint8_t>(bg << 4 | fg);
}

const char* const ForegroundCodes[16] = {
    "[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;", "[0;35;", "[0;33;", "[0;37;",
    "[1;30;", "[1;34;", "[1;32;", "[1;36;", "[1;31;", "[1;35;", "[1;33;", "[1;37;"};
const char* const BackgroundCodes[8] = {"40m", "44m", "42m", "46m",
                                        "41m", "45m", "43m", "47m"};

// ESC "[0;37;" "40m": every pair is this long; bold and blink send two.
constexpr size_t MostPairBytes = 10;

const std::string ResetSequence = std::string(1, EscChar) + "[0m";

struct Marker {
    char ch;
    int16_t colour;
};
constexpr Marker Markers[] = {{'@', 11}, {'^', 12}, {'|', 13}, {'{', 14},
                              {'}', 15}, {'~', 9},  {'`', 10}};
const char* const MarkerChars = "@^|{}~`";

int16_t MarkerColour(char c) {
    for (const Marker& m : Markers)
        if (m.ch == c) return m.colour;
    return -1;
}

// The coloured copy kept as the text's own bytes plus what markup did to
// it: bytes removed (markers, prefixes) and sequences inserted, where
// inserted[k] stands right before text byte k. The plain copy is the bytes
// not removed, so both copies always agree, and no segment copies the text.
struct MarkedText {
    std::string text;
    std::vector<bool> removed;
    std::vector<std::string> inserted;

    MarkedText(const std::string& ownPair, const std::string& shown)
        : text(shown), removed(shown.size(), false), inserted(shown.size() + 1) {
        inserted[0] = ownPair;
    }
    std::string Coloured() const {
        std::string out;
        for (size_t k = 0; k < text.size(); ++k) {
            out += inserted[k];
            if (!removed[k]) out += text[k];
        }
        return out + inserted[text.size()];
    }
    std::string Plain() const {
        std::string out;
        for (size_t k = 0; k < text.size(); ++k)
            if (!removed[k]) out += text[k];
        return out;
    }
};

constexpr size_t NoByte = std::string::npos;

// The text byte right before text byte k in the coloured copy, or NoByte
// when an inserted sequence (or nothing) stands there.
size_t ByteBefore(const MarkedText& t, size_t k) {
    while (t.inserted[k].empty() && k > 0) {
        --k;
        if (!t.removed[k]) return k;
    }
    return NoByte;
}

bool ByteIs(const MarkedText& t, size_t k, char c) { return k != NoByte && t.text[k] == c; }

// Replaces each marked segment by its colour pair and the text's own pair
// after it; scanning goes on inside the segment for inner ones.
void ApplyMarkup(MarkedText& copy, const std::string& ownPair, int16_t background) {
    const size_t n = copy.text.size();
    for (size_t i = 0; i < n; ++i) {
        if (copy.removed[i]) continue;
        const char marker = copy.text[i];
        int16_t colour = MarkerColour(marker);
        if (colour < 0) continue;
        size_t partner = i + 1;
        while (partner < n && (copy.removed[partner] || copy.text[partner] != marker)) ++partner;
        if (partner >= n) continue;

        const size_t one = ByteBefore(copy, i);
        const size_t two = one == NoByte ? NoByte : ByteBefore(copy, one);
        bool dark = false, blink = false;
        size_t start = i;
        if ((ByteIs(copy, two, '%') && ByteIs(copy, one, '*')) ||
            (ByteIs(copy, two, '*') && ByteIs(copy, one, '%'))) {
            dark = blink = true;
            start = two;
            copy.removed[one] = true;
        } else if (ByteIs(copy, one, '*')) {
            dark = true;
            start = one;
        } else if (ByteIs(copy, one, '%')) {
            blink = true;
            start = one;
        }
        if (dark) colour = static_cast<int16_t>(colour - 8);

        copy.removed[start] = copy.removed[i] = copy.removed[partner] = true;
        copy.inserted[start] += ResetSequence + ColorPair(colour, background, blink);
        copy.inserted[partner] += ResetSequence + ownPair;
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

// ESC [ row ; column f, both numbers within the session's area (two digits).
constexpr size_t MostPositionBytes = 8;

void AppendNumber(std::string& out, int n) {
    if (n < 0 || n >= 100) {
        out += std::to_string(n);
        return;
    }
    if (n >= 10) out += static_cast<char>('0' + n / 10);
    out += static_cast<char>('0' + n % 10);
}

void AppendCursorPosition(std::string& out, int row, int column) {
    out += EscChar;
    out += '[';
    AppendNumber(out, row);
    out += ';';
    AppendNumber(out, column);
    out += 'f';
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

bool RemoteShown() { return !DoorState.LocalMode; }

}  // namespace

std::string ColorPair(int foreground, int background, bool blink) {
    if (!SessionInfo.ColorWanted) {
        foreground = 15;
        background = 0;
    }
    const bool bright = foreground >= 8 && foreground <= 15;
    const char* fg = (foreground >= 0 && foreground <= 15) ? ForegroundCodes[foreground]
                                                           : ForegroundCodes[15];
    const char* bg = (background >= 0 && background <= 7) ? BackgroundCodes[background]
                                                          : BackgroundCodes[0];
    std::string pair;
    pair.reserve(2 * MostPairBytes);
    pair += EscChar;
    pair += fg;
    pair += bg;
    if (!blink) return pair;
    std::string blinking = pair;
    blinking[2] = '5';
    // Bold and blink together need the bright pair first, then the blinking one.
    return bright ? pair + blinking : blinking;
}

void SendRemote(const std::string& bytes) {
    if (!RemoteShown() || bytes.empty()) return;
    LineOutputSend(bytes);
    // A carrier drop found while sending ends the session right after the send.
    CheckCarrierEvent();
}

void SendRemoteInColours(const std::string& bytes, int16_t foreground, int16_t background) {
    if (!DoorState.AnsiEnabled || !SessionInfo.ColorWanted) {
        SendRemote(bytes);
        return;
    }
    CallerColours = PairColours(foreground, background);
    SendRemote(ColorPair(foreground, background, false) + bytes);
}

// The page is kept while the local display is off too (the sysop's
// terminal then shows it blank): a chat or shell saves it and shows it to
// the caller again.
void WriteLocal(const std::string& bytes) { ScreenConsoleWrite(bytes); }

void ShowText(std::string& text, int16_t foreground, int16_t background,
              int16_t blink, int16_t bell, int16_t row, int16_t column,
              int16_t newline, int16_t centre, int16_t caseChange, int16_t markup) {
    if (row != 0) DoorState.CursorRow = row;
    if (column != 0) DoorState.CursorCol = column;
    ApplyCase(text, caseChange);

    const std::string ownPair = ColorPair(foreground, background, blink != 0);
    std::string plain, coloured;
    // Most texts hold no marker: both copies are then the text itself.
    if (markup != 0 && !DoorState.MarkupOff && text.find_first_of(MarkerChars) != NoByte) {
        MarkedText copy(ownPair, text);
        ApplyMarkup(copy, ownPair, background);
        plain = copy.Plain();
        coloured = copy.Coloured();
    } else {
        plain = text;
        coloured = ownPair;
        coloured += text;
    }

    KeepCursorInSession();
    if (centre == 1 && plain.size() <= static_cast<size_t>(LastColumn)) {
        const int16_t room = static_cast<int16_t>(LastColumn - plain.size());
        DoorState.CursorCol = room <= 1 ? 1 : static_cast<int16_t>(room / 2);
    }

    std::string output;
    if (DoorState.AnsiEnabled) {
        const std::string& shown = SessionInfo.ColorWanted ? coloured : plain;
        output.reserve(shown.size() + MostPositionBytes + ResetSequence.size() + 1);
        AppendCursorPosition(output, DoorState.CursorRow, DoorState.CursorCol);
        output += shown;
        output += ResetSequence;
    } else {
        output = plain;
    }

    if (DoorState.AnsiEnabled) ScreenSetAttr(CallerColours);
    WriteLocalAt(output, plain.size());
    if (DoorState.AnsiEnabled) CallerColours = PlainColours;
    if (RemoteShown()) {
        if (bell != 0) output += '\a';
        SendRemote(output);
    }

    DoorState.CursorCol = static_cast<int16_t>(
        std::min<size_t>(LastColumn, DoorState.CursorCol + plain.size()));
    if (newline != 0) NewLines(1);

    ScreenSetAttr(BrightWhiteOnBlack);
    DoorState.MarkupOff = false;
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

    // From plain colours: a pair does not reset blink, and what the host or
    // a text before left is not known.
    const std::string clearText = ResetSequence + ColorPair(15, background, false) + EscChar + "[2J";
    if (DoorState.AnsiEnabled) CallerColours = PairColours(15, background);
    if (RemoteShown()) SendRemote(DoorState.AnsiEnabled ? clearText : "\f");
    ScreenSetCursor(1, 1);
    if (DoorState.AnsiEnabled) ScreenConsoleWrite(clearText + CrLf);
    else ScreenClearWindow();
    DrawStatusLine();
}

void ClearScreen(int16_t&& background) {
    int16_t value = background;
    ClearScreen(value);
}

// The extra line end past row 23 scrolls a 24-row caller. An ANSI caller
// may have 25 rows or more, so go to the bottom row first: one line end
// there scrolls every height by one, and row 23 is free again. Then back
// to row 23, where the sysop's cursor is: a further line end from the
// bottom row would scroll the caller twice and the sysop once.
static std::string ScrollCallerLine() {
    if (!DoorState.AnsiEnabled) return CrLf;
    const std::string esc(1, EscChar);
    return esc + "[25;1H" + CrLf + esc + "[23;1H";
}

void NewLines(int16_t count) {
    for (int16_t i = 0; i < count; ++i) {
        SendRemote(CrLf);
        WriteLocal(CrLf);
        if (DoorState.CursorRow < LastSessionRow) {
            ++DoorState.CursorRow;
        } else {
            DoorState.CursorRow = LastSessionRow;
            if (!DoorState.LastKeyWasEnter) SendRemote(ScrollCallerLine());
        }
    }
    if (count >= 1) DoorState.CursorCol = 1;
}
