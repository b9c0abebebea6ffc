// Trims the ANSI byte stream for the caller's terminal to what changes its
// screen. It keeps what the terminal has (cursor, colours) and what the
// stream asks for, and sends a move or a colour change only when a
// character or an erase needs it: moves and colours that change nothing,
// or that are overridden before anything is drawn, never leave.
//
// Only sequences the stream itself uses are sent (cursor position, SGR 0,
// 1, 5, 30-37, 40-47), plus CR, LF, BS and the cursor-forward move. Anything
// the model does not know passes unchanged, after everything pending, and
// the model forgets what it cannot follow.
#pragma once
#include <string>
#include <string_view>

class ScreenDelta {
public:
    // Appends to `out` the bytes that draw what `in` draws.
    void Feed(std::string_view in, std::string& out);
    // Puts the cursor where the stream has it (before a wait for a key).
    void SyncCursor(std::string& out);
    // Puts the cursor and the colours where the stream has them.
    void SyncAll(std::string& out);
    // The terminal's state is unknown again (a new caller, say).
    void Forget();

private:
    // 0 stands for "not known" in both.
    struct Cursor {
        int row = 0, col = 0;
        bool operator==(const Cursor&) const = default;
    };
    // A colour of -1 is the terminal's default.
    struct Attributes {
        bool known = false;
        bool bold = false, blink = false;
        int fg = -1, bg = -1;
        bool operator==(const Attributes&) const = default;
    };

    void Byte(char c, std::string& out);
    void Control(char c, std::string& out);
    void Sequence(std::string_view seq, std::string& out);
    void Position(std::string_view params);
    void Rendition(std::string_view params, std::string_view seq, std::string& out);
    void PassUnknown(std::string_view seq, std::string& out);
    void Draw(char c, std::string& out);
    void MoveTo(const Cursor& to, std::string& out);
    void SetAttributes(std::string& out);

    Cursor actual, wanted;   // invariant: a part unknown in `wanted` equals `actual`
    Attributes shown, asked;  // the same for the colours
    std::string partial;      // an escape sequence not yet complete
};
