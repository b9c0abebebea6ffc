// A reference ANSI BBS terminal, 80 columns, for the tests: the judge of
// what a byte stream draws. Written apart from the door's own models, as
// BBS terminals behave: clear and erase fill with the colours of the
// moment, blink is a cell's own (iCE colours show it on blanks too), a line
// feed on the last row scrolls, and the last column wraps either at once
// (ANSI.SYS) or at the next character (a VT-style pending wrap).
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Feed takes a byte stream through a small state machine: text and controls act on the grid at
// once, while an escape sequence gathers its parameters until a final byte hands them to Sequence.
// Grid, cursor, pen, pending wrap and parser state all last from one Feed to the next, so a
// sequence may be split between calls. A test feeds two terminals of one kind, compares them with
// ShowsAs, and words a mismatch through Looks and Differences. The cursor counts from 1 and the
// grid from 0, hence the "- 1" at each cell access.
struct BbsTerminalKind {
    int rows = 24;
    bool wrapAtOnce = false;
    bool homesOnClear = false;  // ESC[2J puts the cursor home too
};

// Every cursor move keeps row_ within 1..rows and col_ within 1..Columns, and the cell accesses
// rely on that without checking again.
class BbsTerminal {
public:
    static constexpr int Columns = 80;

    struct Pen {
        int fg = 7, bg = 0;  // ANSI colour numbers 0-7; bold is the bright half
        bool bold = false, blink = false, reverse = false;
        bool operator==(const Pen&) const = default;
    };
    struct Cell {
        uint8_t ch = ' ';
        Pen pen;
        bool operator==(const Cell&) const = default;
    };

    explicit BbsTerminal(BbsTerminalKind kind) : kind_(kind), cells_(size_t(kind.rows)) {
        for (auto& row : cells_) row.fill(Cell{});
    }

    // Another starting state: what a host left on the screen.
    void SetState(const std::vector<Cell>& cells, int row, int col, const Pen& pen) {
        // Cells run row by row. Those beyond the grid are dropped, so of a 25-row screen's 2000
        // cells a 24-row terminal takes the first 1920; a short vector leaves the remaining cells
        // as they were.
        for (size_t i = 0; i < cells.size() && i < size_t(kind_.rows * Columns); ++i)
            cells_[i / Columns][i % Columns] = cells[i];
        row_ = std::clamp(row, 1, kind_.rows);
        col_ = std::clamp(col, 1, Columns);
        pen_ = pen;
    }

    void Feed(std::string_view bytes) {
        for (const char c : bytes) Byte(uint8_t(c));
    }

    // What the caller sees, one line per row, then the cursor. A blank shows
    // its background and blink; a character its colours, bold and blink.
    std::string Looks() const {
        // A blank takes three characters and any other cell five: a default blank is " 0.", a bold
        // "A" in colour 1 on 0 is "A0.1!".
        std::string s;
        for (int r = 0; r < kind_.rows; ++r) {
            for (const Cell& cell : cells_[size_t(r)]) {
                const Pen shown = Shown(cell.pen);
                s += char(cell.ch == 0 ? ' ' : cell.ch);
                s += char('0' + shown.bg);
                s += shown.blink ? '*' : '.';
                if (cell.ch != ' ' && cell.ch != 0) {
                    s += char('0' + shown.fg);
                    s += shown.bold ? '!' : '.';
                }
            }
            s += '\n';
        }
        return s + "@" + std::to_string(row_) + "," + std::to_string(col_) +
               (pending_ ? "+" : "");
    }

    // Both show the same: what Looks compares, without writing it out.
    bool ShowsAs(const BbsTerminal& other) const {
        // A pending wrap counts as part of the cursor: at the same column 80, the next character
        // would land on different rows.
        if (row_ != other.row_ || col_ != other.col_ || pending_ != other.pending_) return false;
        for (size_t r = 0; r < cells_.size(); ++r)
            for (int c = 0; c < Columns; ++c)
                if (!SameLook(cells_[r][size_t(c)], other.cells_[r][size_t(c)])) return false;
        return true;
    }

    // The differences between two looks, row by row, for a failure message.
    static std::string Differences(const std::string& a, const std::string& b) {
        std::string out;
        size_t ia = 0, ib = 0;
        for (int line = 1; ia < a.size() || ib < b.size(); ++line) {
            // find gives npos on the last line, which has no newline, and min turns that into the
            // end of the string. Two looks with the same row count run out together; the line
            // after the last row is the cursor's.
            const size_t ea = std::min(a.find('\n', ia), a.size());
            const size_t eb = std::min(b.find('\n', ib), b.size());
            const std::string_view la(a.data() + ia, ea - ia), lb(b.data() + ib, eb - ib);
            if (la != lb)
                out += "row " + std::to_string(line) + ":\n  " + std::string(la) + "\n  " +
                       std::string(lb) + "\n";
            ia = ea + 1;
            ib = eb + 1;
        }
        return out;
    }

private:
    // Reverse is resolved only here, so 7 on 0 reversed equals a plain 0 on 7. Bold and blink stay
    // as they are.
    static Pen Shown(Pen pen) {
        if (pen.reverse) std::swap(pen.fg, pen.bg);
        pen.reverse = false;
        return pen;
    }
    Cell Blank() const { return Cell{' ', pen_}; }
    static bool SameLook(const Cell& a, const Cell& b) {
        const uint8_t ca = a.ch == 0 ? ' ' : a.ch, cb = b.ch == 0 ? ' ' : b.ch;
        if (ca != cb) return false;
        const Pen pa = Shown(a.pen), pb = Shown(b.pen);
        if (pa.bg != pb.bg || pa.blink != pb.blink) return false;
        // The foreground and bold of a blank can't be seen, so a difference there is no mismatch.
        return ca == ' ' || (pa.fg == pb.fg && pa.bold == pb.bold);
    }

    void Byte(uint8_t b) {
        switch (state_) {
            case Text: return TextByte(b);
            case Escape:
                if (b == '[') {
                    state_ = Csi;
                    params_.clear();
                } else if (b >= 0x20 && b <= 0x2F) {
                    // Such a sequence runs on to its final byte, so in ESC ( B the "B" is
                    // swallowed and not printed.
                    state_ = EscapeIntermediate;
                } else {
                    // Any other byte ends the escape and is dropped; a second ESC starts afresh.
                    state_ = b == 0x1B ? Escape : Text;
                }
                return;
            case EscapeIntermediate:
                if (b == 0x1B) state_ = Escape;
                else if (!(b >= 0x20 && b <= 0x2F)) state_ = Text;
                return;
            case Csi:
                if (b == 0x1B) {
                    state_ = Escape;
                } else if (b >= 0x40 && b <= 0x7E) {
                    state_ = Text;
                    Sequence(char(b));
                } else if (b >= 0x20 && b <= 0x3F) {
                    // Past 64 bytes parameters are dropped, but the sequence is still consumed up
                    // to its final byte, so none of it is printed.
                    if (params_.size() < 64) params_ += char(b);
                } else if (b < 0x20) {
                    Control(b);  // acted on inside a sequence, which goes on
                } else {
                    state_ = Text;
                }
                return;
        }
    }

    void TextByte(uint8_t b) {
        if (b == 0x1B) {
            state_ = Escape;
            return;
        }
        if (Control(b)) return;
        Print(b);
    }

    bool Control(uint8_t b) {
        switch (b) {
            case '\r': col_ = 1, pending_ = false; return true;
            case '\n': pending_ = false, LineFeed(); return true;
            case '\b':
                // With a wrap pending the cursor already stands on column 80, so a backspace only
                // cancels the wrap.
                if (pending_) pending_ = false;
                else if (col_ > 1) --col_;
                return true;
            case '\t':
                pending_ = false;
                // Stops are at 9, 17 and so on: column 8 goes to 9, column 9 to 17, and 73 or more
                // stops at 80. No cell is written.
                col_ = std::min(Columns, (col_ - 1) / 8 * 8 + 9);
                return true;
            case '\f':
                Clear();
                row_ = col_ = 1;
                return true;
            case '\a':
            case 0: return true;
            default: return false;
        }
    }

    void Print(uint8_t b) {
        // The delayed wrap happens before the write, so the 81st character of a line lands in
        // column 1 of the next row.
        if (pending_) {
            pending_ = false;
            col_ = 1;
            LineFeed();
        }
        cells_[size_t(row_ - 1)][size_t(col_ - 1)] = Cell{b, pen_};
        if (col_ < Columns) {
            ++col_;
        } else if (kind_.wrapAtOnce) {
            col_ = 1;
            LineFeed();
        } else {
            pending_ = true;
        }
    }

    void LineFeed() {
        if (row_ < kind_.rows) {
            ++row_;
            return;
        }
        // The cursor stays on the last row while the rows move up; the new row takes the current
        // pen's colours, not the default ones.
        cells_.erase(cells_.begin());
        cells_.emplace_back();
        cells_.back().fill(Blank());
    }

    void Clear() {
        for (auto& row : cells_) row.fill(Blank());
    }

    void EraseCells(int row, int from, int to) {
        for (int c = from; c <= to; ++c) cells_[size_t(row - 1)][size_t(c - 1)] = Blank();
    }

    // A missing number is -1, so "5;;7" gives 5, -1, 7 and no parameters give a single -1; the
    // result is never empty. The cap of 9999 keeps long digit runs from overflowing.
    std::vector<int> Numbers() const {
        std::vector<int> n(1, -1);
        for (const char c : params_) {
            if (c == ';') n.push_back(-1);
            else if (c >= '0' && c <= '9') n.back() = std::min(9999, std::max(0, n.back()) * 10 + (c - '0'));
        }
        return n;
    }

    void Sequence(char final) {
        // One other character, as in ESC[?25l, makes the whole sequence void, before it can touch
        // even the pending wrap.
        for (const char c : params_)
            if (!(c >= '0' && c <= '9') && c != ';') return;  // private forms: nothing here
        const std::vector<int> n = Numbers();
        auto at = [&n](size_t i, int fallback) {
            // Zero counts as missing, so ESC[0C moves one column just as ESC[C does.
            return i < n.size() && n[i] > 0 ? n[i] : fallback;
        };
        const int mode = std::max(0, n[0]);
        // A colour change between column 80 and the next character must not lose the wrap; other
        // sequences cancel it.
        if (final != 'm') pending_ = false;
        switch (final) {
            case 'H':
            case 'f':
                row_ = std::clamp(at(0, 1), 1, kind_.rows);
                col_ = std::clamp(at(1, 1), 1, Columns);
                break;
            case 'A': row_ = std::max(1, row_ - at(0, 1)); break;
            case 'B': row_ = std::min(kind_.rows, row_ + at(0, 1)); break;
            case 'C': col_ = std::min(Columns, col_ + at(0, 1)); break;
            case 'D': col_ = std::max(1, col_ - at(0, 1)); break;
            // Only the position is saved, not the pen. A restore without a save goes to 1,1.
            case 's': saved_ = {row_, col_}; break;
            case 'u': row_ = saved_[0], col_ = saved_[1]; break;
            case 'J':
                if (mode == 2) {
                    Clear();
                    if (kind_.homesOnClear) row_ = col_ = 1;
                } else if (mode == 0) {
                    EraseCells(row_, col_, Columns);
                    for (int r = row_ + 1; r <= kind_.rows; ++r) EraseCells(r, 1, Columns);
                } else if (mode == 1) {
                    for (int r = 1; r < row_; ++r) EraseCells(r, 1, Columns);
                    EraseCells(row_, 1, col_);
                }
                break;
            case 'K':
                if (mode == 0) EraseCells(row_, col_, Columns);
                else if (mode == 1) EraseCells(row_, 1, col_);
                else if (mode == 2) EraseCells(row_, 1, Columns);
                break;
            case 'm':
                // Applied left to right: ESC[0;1;33m resets, then sets bold and colour 3. A
                // missing number counts as 0, so ESC[m resets.
                for (const int v : n) Rendition(std::max(0, v));
                break;
            default: break;
        }
    }

    void Rendition(int v) {
        if (v == 0) pen_ = Pen{};
        else if (v == 1) pen_.bold = true;
        else if (v == 5) pen_.blink = true;
        else if (v == 7) pen_.reverse = true;
        else if (v == 22) pen_.bold = false;
        else if (v == 25) pen_.blink = false;
        else if (v == 27) pen_.reverse = false;
        else if (v >= 30 && v <= 37) pen_.fg = v - 30;
        else if (v == 39) pen_.fg = 7;
        else if (v >= 40 && v <= 47) pen_.bg = v - 40;
        else if (v == 49) pen_.bg = 0;
    }

    enum State { Text, Escape, EscapeIntermediate, Csi };
    BbsTerminalKind kind_;
    std::vector<std::array<Cell, Columns>> cells_;
    int row_ = 1, col_ = 1;
    bool pending_ = false;
    std::array<int, 2> saved_{1, 1};
    Pen pen_;
    State state_ = Text;
    std::string params_;
};

// Every kind the door's callers have: 24 and 25 rows, both wrap rules, and
// terminals that home the cursor on clearing and ones that do not.
inline std::vector<BbsTerminalKind> EveryBbsTerminalKind() {
    // Two choices in each of three settings make eight kinds, the 24-row ones first.
    std::vector<BbsTerminalKind> kinds;
    for (int rows : {24, 25})
        for (bool atOnce : {false, true})
            for (bool homes : {false, true}) kinds.push_back({rows, atOnce, homes});
    return kinds;
}
