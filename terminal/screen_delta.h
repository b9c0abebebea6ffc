// Trims the ANSI byte stream for the caller's terminal to what changes its
// screen. It keeps two copies of the 80 x 24 screen, what the terminal
// shows and what the stream has drawn since, with the cursor and colours
// of each, and sends only the difference when the door is about to wait:
// moves and colours that change nothing, cells drawn again as they were,
// and cells overdrawn before the wait never leave.
//
// Only sequences the stream itself uses are sent (cursor position, erase
// to the end of the line, SGR 0, 1, 5, 30-37, 40-47), plus CR, LF, BS and
// the cursor-forward move. What the model cannot follow (other sequences,
// a line feed that may scroll, text past the last column) passes as it
// came, after everything before it, and the model forgets what it no
// longer knows.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/ansi_parser.h"

class ScreenDelta {
public:
    ScreenDelta() { Forget(); }
    // Takes the stream's next bytes; appends to `out` what must leave now.
    void Feed(std::string_view in, std::string& out);
    // Everything drawn so far, and the cursor where the stream has it
    // (before a wait for a key).
    void SyncCursor(std::string& out);
    // The same, and the colours as well (before the line closes).
    void SyncAll(std::string& out);
    // Nothing of the terminal is known any more (a new caller, say).
    void Forget();

    static constexpr int Rows = 24, Columns = 80;

private:
    // 0 stands for "not known".
    struct Cursor {
        int row = 0, col = 0;
        bool operator==(const Cursor&) const = default;
    };
    // A colour of -1 is the terminal's default.
    struct Attributes {
        bool known = false;
        bool bold = false, blink = false;
        int8_t fg = -1, bg = -1;
        bool operator==(const Attributes&) const = default;
    };
    struct Cell {
        bool known = false;
        char ch = ' ';
        Attributes attrs;
        bool operator==(const Cell&) const = default;
    };
    using Grid = std::array<std::array<Cell, Columns>, Rows>;

    static bool ShowAlike(const Cell& a, const Cell& b);
    bool FitsColours(const Cell& want) const;
    void Act(const AnsiAction& action, std::string& out);
    void Control(char c, std::string& out);
    void Rendition(const AnsiAction& action, std::string& out);
    void EraseDisplay(const AnsiAction& action, std::string& out);
    void EraseLine(const AnsiAction& action, std::string& out);
    void PassUnknown(std::string_view seq, std::string& out);
    void Draw(char c, std::string& out);
    size_t DrawRun(std::string_view text);
    void DrawLive(char c, std::string& out);
    bool InModel(const Cursor& at) const;
    static bool MayScroll(const Cursor& at);

    void PlaceCursor(std::string& out);
    void PlaceAll(std::string& out);
    void SyncCells(std::string& out);
    void SyncRow(int row, std::string& out);
    void EmitCell(int row, int col, std::string& out);
    void RedrawToPendingWrap(std::string& out);
    void MoveTo(const Cursor& to, std::string& out);
    void SetAttributes(const Attributes& to, std::string& out);
    void ForgetCells();
    void FillScreen(const Cell& cell);

    Grid drawn, shown;          // what the stream drew, what the terminal shows
    std::array<bool, Rows> dirty{};
    bool anyCellKnown = false;
    Cursor actual, wanted;      // a part unknown in `wanted` equals `actual`
    int lostRow = 0;            // the stream drew the last column of this row last
    struct {                    // the last column of `row` was drawn, ending the
        int row = 0;            // output at `end` (counted over all calls)
        size_t end = 0;
    } wrapped;
    struct OutputCount;
    size_t producedBefore = 0, callStart = 0;
    size_t Produced(const std::string& out) const;
    Attributes terminal, asked; // colours: of the terminal, of the stream
    AnsiParser parser;          // holds a sequence not yet complete
    AnsiAction action;          // the parser's last, its storage kept
    bool passingThrough = false;  // the terminal is inside a sequence passed on
};
