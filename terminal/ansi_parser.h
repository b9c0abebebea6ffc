// The ANSI byte-stream parser of every screen model: turns output into
// actions, each with the bytes it came from, so that a model may pass on
// what it does not follow exactly as it came. It never touches a screen.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct AnsiAction {
    enum Kind { Print, CarriageReturn, LineFeed, Backspace, Bell, FormFeed, Tab,
                CursorTo, Sgr, EraseDisplay, EraseLine, CursorUp, CursorDown,
                CursorRight, CursorLeft, SaveCursor, RestoreCursor, StatusQuery,
                // Any other sequence or escape form, or the bytes of one too
                // long to hold (see AnsiHandingOut).
                Unknown } kind = Print;
    uint8_t ch = 0;              // Print
    std::vector<int> params;     // CursorTo (row, col), Sgr, Erase*, moves
    std::string bytes;           // exactly what it came from
};

struct AnsiParser {
    int state = 0;        // 0 text, 1 after ESC, 2 inside ESC[, 3 ESC + intermediate
    std::string raw;      // the bytes of the sequence being read, ESC first
    bool handingOut = false;
};

// True when `byte`, fed now, would only print itself: text between
// sequences, which a model may then print without the parser.
inline bool AnsiPrintsAsIs(const AnsiParser& parser, uint8_t byte) {
    if (parser.state != 0 || byte == 27) return false;
    return !(byte == '\r' || byte == '\n' || byte == '\b' || byte == '\a' || byte == '\f' ||
             byte == '\t');
}

// True while the parser is inside a sequence too long to hold, whose bytes
// it hands out one by one as Unknown actions (controls in it as theirs),
// up to and with the byte that ends it: a terminal that got the first of
// them must get the rest before anything else.
inline bool AnsiHandingOut(const AnsiParser& parser) { return parser.handingOut; }

// Feeds one byte; true when it completed an action. A control inside a
// sequence is acted on at once, as a terminal does, and the sequence goes
// on; an escape inside one abandons it.
bool AnsiFeed(AnsiParser& parser, uint8_t byte, AnsiAction& action);

// A whole sequence of digits and semicolons at the start of `in`, read as
// feeding its bytes would read it: its length, or 0 when it must be fed.
size_t AnsiReadWhole(const AnsiParser& parser, std::string_view in, AnsiAction& action);
