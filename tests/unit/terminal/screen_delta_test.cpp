#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "terminal/screen_delta.h"

namespace {

const std::string E = "\x1b";

// A small reference terminal: positions, SGR, erase (in the colours of the
// moment), CR, LF with scrolling, BS, cursor forward. Two kinds of wrap at
// the last column: at the next character (xterm) or at once (ANSI.SYS,
// which also homes the cursor on clearing the screen).
struct Terminal {
    struct Cell {
        char ch = ' ';
        int fg = -1, bg = -1;
        bool bold = false, blink = false;
    };
    int rows;
    bool wrapAtOnce;
    std::vector<std::array<Cell, 80>> cells;
    int row = 1, col = 1;
    bool wrapPending = false;
    std::array<int, 2> saved{1, 1};
    Cell pen;

    Terminal(int rowCount, bool atOnce) : rows(rowCount), wrapAtOnce(atOnce), cells(rowCount) {}

    void LineFeed() {
        if (row < rows) {
            ++row;
            return;
        }
        cells.erase(cells.begin());
        cells.emplace_back();
        cells.back().fill(Blank());
    }
    Cell Blank() const {
        Cell b = pen;
        b.ch = ' ';
        return b;
    }
    void Sgr(const std::vector<int>& params) {
        for (int n : params) {
            if (n == 0) pen = Cell{};
            else if (n == 1) pen.bold = true;
            else if (n == 5) pen.blink = true;
            else if (n == 22) pen.bold = false;
            else if (n == 25) pen.blink = false;
            else if (n >= 30 && n <= 37) pen.fg = n - 30;
            else if (n == 39) pen.fg = -1;
            else if (n >= 40 && n <= 47) pen.bg = n - 40;
            else if (n == 49) pen.bg = -1;
        }
    }
    void Csi(const std::vector<int>& p, char final) {
        const int first = p[0];
        wrapPending = false;
        switch (final) {
            case 'H':
            case 'f':
                row = std::clamp(first, 1, rows);
                col = std::clamp(p.size() > 1 ? p[1] : 1, 1, 80);
                break;
            case 'm': Sgr(p); break;
            case 's': saved = {row, col}; break;
            case 'u': row = saved[0], col = saved[1]; break;
            case 'C': col = std::min(80, col + std::max(1, first)); break;
            case 'J':
                for (auto& r : cells) r.fill(Blank());
                if (wrapAtOnce) row = col = 1;
                break;
            case 'K':
                for (int c = col; c <= 80; ++c) cells[row - 1][c - 1] = Blank();
                break;
        }
    }
    void Feed(const std::string& bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            const char ch = bytes[i];
            if (ch == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                std::vector<int> p(1, 0);
                size_t j = i + 2;
                for (; j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7e); ++j) {
                    if (bytes[j] == ';') p.push_back(0);
                    else p.back() = p.back() * 10 + (bytes[j] - '0');
                }
                Csi(p, bytes[j]);
                i = j;
            } else if (ch == '\r') {
                col = 1;
                wrapPending = false;
            } else if (ch == '\n') {
                LineFeed();
            } else if (ch == '\b') {
                if (wrapPending) wrapPending = false;
                else if (col > 1) --col;
            } else if (ch == '\a') {
            } else {
                if (wrapPending) {
                    wrapPending = false;
                    col = 1;
                    LineFeed();
                }
                Cell c = pen;
                c.ch = ch;
                cells[row - 1][col - 1] = c;
                if (col < 80) ++col;
                else if (wrapAtOnce) {
                    col = 1;
                    LineFeed();
                } else {
                    wrapPending = true;
                }
            }
        }
    }
    // What the caller sees: a blank shows only its background.
    std::string Looks() const {
        std::string s;
        for (const auto& r : cells)
            for (const Cell& c : r) {
                s += c.ch;
                s += char('a' + c.bg + 1);
                if (c.ch != ' ') s += std::string{char('a' + c.fg + 1), char('0' + c.bold), char('0' + c.blink)};
            }
        return s + "@" + std::to_string(row) + "," + std::to_string(col);
    }
};

std::string Trimmed(const std::vector<std::string>& writes) {
    ScreenDelta delta;
    std::string out;
    for (const std::string& w : writes) delta.Feed(w, out);
    delta.SyncAll(out);
    return out;
}

struct StreamCase {
    const char* what;
    std::vector<std::string> writes;
};

// Streams shaped like the door's: a position, a colour pair, text, a reset.
const std::string Title = E + "[1;37;40m" + E + "[2J" +
                          E + "[4;5f" + E + "[1;37;40m" + std::string(71, ' ') + E + "[0m" +
                          E + "[5;5f" + E + "[0;30;47m" + std::string(20, '\xb2') + E + "[0m" +
                          E + "[5;10f" + E + "[1;33;41mNORVEX" + E + "[0m" +
                          E + "[23;24f" + E + "[1;33;40m>> " + E + "[0m" + E +
                          "[5;37;40m" + E + "[1;37;40m" + E + "[5;37;40mENTER" + E + "[0m" +
                          E + "[1;33;40m <<" + E + "[0m";

const StreamCase Streams[] = {
    {"title screen", {Title}},
    {"key echo", {E + "[11;9f" + E + "[1;37;44m" + std::string(20, ' ') + E + "[0m",
                  E + "[11;9f" + E + "[1;37;44mT" + E + "[0m",
                  E + "[11;10f" + E + "[1;37;44me" + E + "[0m", "\b \b",
                  E + "[11;10f" + E + "[1;37;44ma" + E + "[0m"}},
    {"line ends below row 23 scroll",
     {E + "[0;37;40m" + E + "[2J" + E + "[22;1fone" + E + "[0m\r\n",
      E + "[23;1f" + E + "[1;36;40mtwo" + E + "[0m\r\n" + E + "[25;1H\r\n",
      E + "[23;1f" + E + "[1;36;44mthree" + E + "[0m\r\n" + E + "[25;1H\r\n"}},
    {"text to the last column and past it",
     {E + "[0;37;40m" + E + "[2J" + E + "[3;75f" + E + "[1;32;40mabcdefgh" + E + "[0m",
      E + "[7;71f" + E + "[0;31;43m0123456789" + E + "[0m\r\nnext",
      E + "[12;1fzz" + E + "[9;78fabcd"}},
    {"overdrawn and redrawn cells",
     {E + "[0;37;40m" + E + "[2J" + E + "[2;2f" + E + "[0;37;44mxxxxxxxxxx" +
      E + "[2;2f" + E + "[1;37;44myyyyy" + E + "[2;2f" + E + "[1;37;44myyyyy" +
      E + "[2;12f" + E + "[0;37;40m" + E + "[0K" + E + "[2;4f" + E + "[1;37;44mz"}},
    {"erase to the end of a line",
     {E + "[0;37;44m" + E + "[2J" + E + "[6;1f" + E + "[1;37;41m" + std::string(80, 'q'),
      E + "[6;10f" + E + "[1;37;40m" + E + "[0K" + E + "[6;1f" + E + "[0m"}},
    {"a sequence the model does not know",
     {E + "[0;37;40m" + E + "[2J" + E + "[4;4fab" + E + "[s" + E + "[9;9fcd" + E + "[u" + "ef"}},
};

TEST(ScreenDelta, EveryStreamDrawsTheSameScreenOnEveryTerminalKind) {
    for (const StreamCase& stream : Streams) {
        std::string literal;
        for (const std::string& w : stream.writes) literal += w;
        const std::string trimmed = Trimmed(stream.writes);
        for (int rows : {24, 25})
            for (bool atOnce : {false, true}) {
                SCOPED_TRACE(std::string(stream.what) + ", " + std::to_string(rows) + " rows" +
                             (atOnce ? ", wrap at once" : ""));
                Terminal a(rows, atOnce), b(rows, atOnce);
                a.Feed(literal);
                b.Feed(trimmed);
                EXPECT_EQ(a.Looks(), b.Looks());
            }
        EXPECT_LE(trimmed.size(), literal.size()) << stream.what;
    }
}

// Text runs and whole sequences are read at once within a write: the
// output must be what the same bytes give one write each.
TEST(ScreenDelta, AStreamWrittenByteByByteIsTrimmedAsWhenWrittenWhole) {
    std::vector<StreamCase> cases(std::begin(Streams), std::end(Streams));
    cases.push_back({"sequences the model cannot read",
                     {E + "[0;37;40m" + E + "[2J" + E + "[2;2fa" + E + "[" + std::string(70, '1') +
                      "mb" + E + "[3;3\x01" "fc" + E + "[1;3" + "\x7f" + "md" + E + "(Be" + E +
                      "[?7h" + E}});
    cases.push_back({"text through the last column and a control in it",
                     {E + "[0;37;40m" + E + "[2J" + E + "[8;76fabcdefg\bh\x7f" "i\tj\x9a" "k" + std::string(1, '\0')}});
    for (const StreamCase& stream : cases) {
        std::vector<std::string> bytes;
        for (const std::string& w : stream.writes)
            for (char c : w) bytes.emplace_back(1, c);
        EXPECT_EQ(Trimmed(stream.writes), Trimmed(bytes)) << stream.what;
    }
}

TEST(ScreenDelta, AKeyWhereCursorAndColourAreRightIsOneByte) {
    ScreenDelta delta;
    std::string out;
    delta.Feed(E + "[11;9f" + E + "[1;37;44m" + std::string(20, ' ') + E + "[0m", out);
    delta.Feed(E + "[11;9f", out);
    delta.SyncCursor(out);  // the field waits for its first key
    delta.Feed(E + "[11;9f" + E + "[1;37;44mT" + E + "[0m", out);
    delta.SyncCursor(out);
    out.clear();
    delta.Feed(E + "[11;10f" + E + "[1;37;44me" + E + "[0m", out);
    delta.SyncCursor(out);
    EXPECT_EQ(out, "e");
}

TEST(ScreenDelta, NothingLeavesBeforeAWaitAndTheWaitPlacesTheCursor) {
    ScreenDelta delta;
    std::string out;
    delta.Feed(E + "[0;37;40m" + E + "[2J", out);
    out.clear();
    delta.Feed(E + "[5;5f" + E + "[1;31;40mgone" + E + "[0m" + E + "[5;5f" + E + "[0;32;40mkept" +
                   E + "[0m" + E + "[10;20f",
               out);
    EXPECT_EQ(out, "");
    delta.SyncCursor(out);
    EXPECT_EQ(out, E + "[5;5H" + E + "[32mkept" + E + "[10;20H");
    out.clear();
    delta.SyncAll(out);  // the reset the stream ended in, before the line closes
    EXPECT_EQ(out, E + "[0m");
}

TEST(ScreenDelta, UnknownSequencesAndQueriesPassAfterWhatCameBefore) {
    ScreenDelta delta;
    std::string out;
    delta.Feed(E + "[0;37;40m" + E + "[2J" + E + "[3;3fX" + E + "[6", out);
    delta.Feed("n" + E + "[?25l", out);  // a sequence split across two writes
    EXPECT_EQ(out, E + "[0;37;40m" + E + "[2J" + E + "[3;3HX" + E + "[6n" + E + "[?25l");
}

}  // namespace
