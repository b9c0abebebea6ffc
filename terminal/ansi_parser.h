// ANSI byte-stream parser: turns console output into actions. It never
// touches the page; local_screen applies the actions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct AnsiAction {
    enum Kind { Print, CarriageReturn, LineFeed, Backspace, Bell, FormFeed,
                CursorTo, Sgr, EraseDisplay, EraseLine, CursorUp, CursorDown,
                CursorRight, CursorLeft, SaveCursor, RestoreCursor, Tab } kind;
    uint8_t ch = 0;              // Print
    std::vector<int> params;     // CursorTo (row, col), Sgr, Erase*, moves
};

struct AnsiParser {
    int state = 0;        // 0 text, 1 after ESC, 2 inside ESC[, 3 ESC + intermediate
    std::string pending;  // parameter bytes of the sequence being read
};

// True when `byte`, fed now, would only print itself: text between
// sequences, which a console may then print without the parser.
inline bool AnsiPrintsAsIs(const AnsiParser& parser, uint8_t byte) {
    if (parser.state != 0 || byte == 27) return false;
    return !(byte == '\r' || byte == '\n' || byte == '\b' || byte == '\a' || byte == '\f' ||
             byte == '\t');
}

// Feeds one byte; appends zero or more actions.
void AnsiFeed(AnsiParser& parser, uint8_t byte, std::vector<AnsiAction>& out);
