#include "terminal/screen_delta.h"

#include <algorithm>

namespace {

constexpr char Esc = '\x1b';
// Every caller's terminal has at least this many rows: a line feed above
// the last of them moves the cursor without scrolling.
constexpr int LastSureRow = ScreenDelta::Rows;
constexpr int LastColumn = ScreenDelta::Columns;
// Cells drawn again instead of a move over them, and back-spaces instead
// of a position, at most.
constexpr int LongestRedrawGap = 3;
constexpr int LongestBackspaceRun = 4;
// A trailing run of blanks this long or longer goes as an erase.
constexpr int ShortestErasedRun = 4;

std::string Csi(const std::string& body) { return std::string(1, Esc) + "[" + body; }

}  // namespace

namespace {

// A blank shows its background and, with iCE colours, its blink.
inline bool BlankAlike(const auto& a, const auto& b) { return a.bg == b.bg && a.blink == b.blink; }

}  // namespace

// Inline: asked of every cell at a sync.
inline bool ScreenDelta::ShowAlike(const Cell& a, const Cell& b) {
    if (!a.known || !b.known || a.ch != b.ch) return false;
    return a.ch == ' ' ? BlankAlike(a.attrs, b.attrs) : a.attrs == b.attrs;
}

// Drawn in the terminal's colours, a cell looks as wanted.
inline bool ScreenDelta::FitsColours(const Cell& want) const {
    if (!terminal.known) return false;
    return want.ch == ' ' ? BlankAlike(want.attrs, terminal) : want.attrs == terminal;
}

// Counts what this call adds to `out`, so that a place in the output is
// known across calls and buffers.
struct ScreenDelta::OutputCount {
    ScreenDelta& delta;
    const std::string& out;
    OutputCount(ScreenDelta& d, const std::string& o) : delta(d), out(o) {
        delta.callStart = out.size();
    }
    ~OutputCount() { delta.producedBefore += out.size() - delta.callStart; }
};

size_t ScreenDelta::Produced(const std::string& out) const {
    return producedBefore + out.size() - callStart;
}

namespace {

bool Drawable(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte != 0x7F;
}

}  // namespace

// Text and whole sequences are taken at once, the rest a byte at a time,
// with the same outcome.
void ScreenDelta::Feed(std::string_view in, std::string& out) {
    OutputCount counted(*this, out);
    while (!in.empty()) {
        size_t used = 0;
        if (parser.state == 0) {
            used = DrawRun(in);
            if (used == 0 && (used = AnsiReadWhole(parser, in, action)) != 0) Act(action, out);
        }
        if (used == 0) {
            if (AnsiFeed(parser, uint8_t(in[0]), action)) Act(action, out);
            used = 1;
        }
        in.remove_prefix(used);
    }
}

// What Draw does for each character of the run while the model can place it.
size_t ScreenDelta::DrawRun(std::string_view text) {
    if (lostRow != 0 || !InModel(wanted) || !asked.known) return 0;
    const int row = wanted.row;
    const Attributes attrs = asked;
    Cell* cells = drawn[row - 1].data();
    // The last cell of the last sure row may scroll: Draw sends it live.
    const size_t room = size_t(LastColumn - wanted.col + (row == LastSureRow ? 0 : 1));
    size_t n = 0;
    for (const size_t most = std::min(room, text.size()); n < most && Drawable(text[n]); ++n)
        cells[wanted.col - 1 + int(n)] = Cell{true, text[n], attrs};
    if (n == 0) return 0;
    anyCellKnown = true;
    dirty[row - 1] = true;
    if (wanted.col + int(n) > LastColumn) {  // the last column was drawn
        lostRow = row;
        wanted = Cursor{};
    } else {
        wanted.col += int(n);
    }
    return n;
}

void ScreenDelta::Forget() {
    actual = wanted = Cursor{};
    lostRow = 0;
    wrapped = {};
    terminal = asked = Attributes{};
    parser = AnsiParser{};
    passingThrough = false;
    ForgetCells();
}

void ScreenDelta::ForgetCells() {
    if (!anyCellKnown) return;  // text past the last column forgets at every byte
    anyCellKnown = false;
    FillScreen(Cell{});
    dirty.fill(false);
}

// Row by row: a whole row copies at once, a cell at a time does not.
void ScreenDelta::FillScreen(const Cell& cell) {
    std::array<Cell, Columns> row;
    row.fill(cell);
    shown.fill(row);
    drawn = shown;
}

// A character drawn in the last column of the last row scrolls the screen
// on terminals that wrap at once.
bool ScreenDelta::MayScroll(const Cursor& at) {
    return at.row == LastSureRow && at.col == LastColumn;
}

bool ScreenDelta::InModel(const Cursor& at) const {
    return at.row >= 1 && at.row <= Rows && at.col >= 1 && at.col <= Columns;
}

void ScreenDelta::SyncCursor(std::string& out) {
    OutputCount counted(*this, out);
    PlaceCursor(out);
}

void ScreenDelta::PlaceCursor(std::string& out) {
    SyncCells(out);
    if (lostRow != 0) RedrawToPendingWrap(out);
    else if (!(actual == wanted)) MoveTo(wanted, out);
    wanted = actual;
}

void ScreenDelta::SyncAll(std::string& out) {
    OutputCount counted(*this, out);
    PlaceAll(out);
}

void ScreenDelta::PlaceAll(std::string& out) {
    PlaceCursor(out);
    SetAttributes(asked, out);
}

// The stream's cursor went past the last column, where terminals differ:
// the terminal must get there the same way, by that cell drawn last.
void ScreenDelta::RedrawToPendingWrap(std::string& out) {
    const int row = lostRow;
    lostRow = 0;
    actual = wanted = Cursor{};
    const bool justDrawn = wrapped.row == row && wrapped.end == Produced(out);
    if (justDrawn) return;
    const Cell& last = shown[row - 1][LastColumn - 1];
    MoveTo({row, LastColumn}, out);
    SetAttributes(last.attrs, out);
    out += last.ch;
    actual = Cursor{};
}

void ScreenDelta::Act(const AnsiAction& a, std::string& out) {
    if (passingThrough) {  // the terminal is inside that sequence: only its bytes
        out += a.bytes;
        passingThrough = AnsiHandingOut(parser);
        return;
    }
    switch (a.kind) {
        case AnsiAction::Print:
            if (Drawable(char(a.ch))) Draw(char(a.ch), out);
            else Control(char(a.ch), out);
            return;
        case AnsiAction::CarriageReturn:
        case AnsiAction::LineFeed:
        case AnsiAction::Backspace:
        case AnsiAction::Bell:
        case AnsiAction::FormFeed:
        case AnsiAction::Tab: Control(a.bytes[0], out); return;
        case AnsiAction::CursorTo:
            lostRow = 0;
            wanted.row = a.params[0];
            wanted.col = std::min(a.params[1], LastColumn);
            return;
        case AnsiAction::Sgr: Rendition(a, out); return;
        case AnsiAction::EraseDisplay: EraseDisplay(a, out); return;
        case AnsiAction::EraseLine: EraseLine(a, out); return;
        case AnsiAction::StatusQuery:  // asks where the cursor is
            PlaceAll(out);
            out += a.bytes;
            return;
        default:
            PassUnknown(a.bytes, out);
            passingThrough = AnsiHandingOut(parser);
    }
}

void ScreenDelta::Control(char c, std::string& out) {
    if (c == '\a' || c == '\0') {
        out += c;
        return;
    }
    if (lostRow != 0) PlaceCursor(out);
    switch (c) {
        case '\r':
            wanted.col = 1;
            return;
        case '\n':
            if (wanted.row != 0 && wanted.row < LastSureRow) {
                ++wanted.row;
                return;
            }
            // It may scroll, and the new row takes the colours of the moment.
            PlaceAll(out);
            out += c;
            actual.row = 0;
            wanted = actual;
            ForgetCells();
            return;
        case '\b':
            if (wanted.col > 1) --wanted.col;
            else if (wanted.col == 0) {
                PlaceCursor(out);
                out += c;
            }
            return;
        default:  // a tab, a form feed, or a glyph on some terminals
            PassUnknown(std::string(1, c), out);
    }
}

void ScreenDelta::EraseDisplay(const AnsiAction& a, std::string& out) {
    if (a.params[0] != 2 || !asked.known) {
        PassUnknown(a.bytes, out);
        return;
    }
    // Nothing drawn before it can show: only the clearing leaves, from
    // where the stream has the cursor (not every terminal homes it).
    dirty.fill(false);
    PlaceCursor(out);
    SetAttributes(asked, out);
    out += a.bytes;
    FillScreen(Cell{true, ' ', asked});
    dirty.fill(false);
    anyCellKnown = true;
    // Some terminals home the cursor on clearing the screen.
    actual = wanted = Cursor{};
    lostRow = 0;
}

void ScreenDelta::EraseLine(const AnsiAction& a, std::string& out) {
    if (a.params[0] != 0 || lostRow != 0 || !InModel(wanted) || !asked.known) {
        // Some row changed: its cells are not known, the colours still are.
        PlaceAll(out);
        out += a.bytes;
        wanted = actual;
        ForgetCells();
        return;
    }
    auto& row = drawn[wanted.row - 1];
    std::fill(row.begin() + (wanted.col - 1), row.end(), Cell{true, ' ', asked});
    anyCellKnown = true;
    dirty[wanted.row - 1] = true;
}

void ScreenDelta::Rendition(const AnsiAction& a, std::string& out) {
    // A change on top of colours not known (the host's, or after a
    // rendition not modelled) stays not known until a 0 resets them all.
    Attributes next = asked;
    bool modelled = true;
    for (size_t i = 0; i < a.params.size() && modelled; ++i) {
        const int n = a.params[i];
        if (n == 0) next = Attributes{true};
        else if (!next.known) modelled = false;
        else if (n == 1) next.bold = true;
        else if (n == 5) next.blink = true;
        else if (n == 22) next.bold = false;
        else if (n == 25) next.blink = false;
        else if (n >= 30 && n <= 37) next.fg = int8_t(n - 30);
        else if (n == 39) next.fg = -1;
        else if (n >= 40 && n <= 47) next.bg = int8_t(n - 40);
        else if (n == 49) next.bg = -1;
        else modelled = false;
    }
    if (modelled) {
        asked = next;
        return;
    }
    // As it came, onto the colours the stream had before it: cells and
    // cursor stay known.
    PlaceAll(out);
    out += a.bytes;
    wanted = actual;
    terminal = asked = Attributes{};
}

void ScreenDelta::PassUnknown(std::string_view seq, std::string& out) {
    PlaceAll(out);
    out += seq;
    actual = wanted = Cursor{};
    terminal = asked = Attributes{};
    ForgetCells();
}

void ScreenDelta::Draw(char c, std::string& out) {
    if (lostRow != 0 || !InModel(wanted) || !asked.known || MayScroll(wanted)) {
        DrawLive(c, out);
        return;
    }
    drawn[wanted.row - 1][wanted.col - 1] = Cell{true, c, asked};
    anyCellKnown = true;
    dirty[wanted.row - 1] = true;
    if (wanted.col < LastColumn) {
        ++wanted.col;
        return;
    }
    lostRow = wanted.row;
    wanted = Cursor{};
}

// Where the model cannot place a character, it goes as it came, and no
// cell is known after it.
void ScreenDelta::DrawLive(char c, std::string& out) {
    PlaceAll(out);
    out += c;
    if (actual.col == 0 || actual.col >= LastColumn) actual = Cursor{};
    else ++actual.col;
    wanted = actual;
    ForgetCells();
}

void ScreenDelta::SyncCells(std::string& out) {
    for (int r = 1; r <= Rows; ++r)
        if (dirty[r - 1]) SyncRow(r, out);
}

void ScreenDelta::SyncRow(int r, std::string& out) {
    dirty[r - 1] = false;
    auto& want = drawn[r - 1];
    auto& have = shown[r - 1];
    // A run of like blanks to the end of the row, and how many of its
    // cells change: enough of them go as one erase.
    int blanksFrom = LastColumn;
    const Cell blank = want[LastColumn - 1];
    while (blank.known && blank.ch == ' ' && blanksFrom > 0 && ShowAlike(want[blanksFrom - 1], blank))
        --blanksFrom;
    int changedBlanks = 0;
    for (int c = blanksFrom; c < LastColumn; ++c) changedBlanks += !ShowAlike(want[c], have[c]);
    // Drawn there, the last cell of the last sure row may scroll the screen.
    const bool erase = changedBlanks >= ShortestErasedRun ||
                       (r == LastSureRow && changedBlanks > 0 && blanksFrom < LastColumn);

    for (int c = 1; c <= LastColumn; ++c) {
        const Cell& cell = want[c - 1];
        if (!cell.known || ShowAlike(cell, have[c - 1])) continue;
        if (erase && c > blanksFrom) {
            MoveTo({r, c}, out);
            if (!FitsColours(blank)) SetAttributes(blank.attrs, out);
            out += Csi("K");
            std::fill(have.begin() + (c - 1), have.end(), Cell{true, ' ', terminal});
            return;
        }
        // The common case, the next cell of a run in the terminal's colours.
        if (actual.row == r && actual.col == c && c < LastColumn && FitsColours(cell)) {
            out += cell.ch;
            have[c - 1] = Cell{true, cell.ch, terminal};
            actual.col = c + 1;
            continue;
        }
        EmitCell(r, c, out);
    }
}

void ScreenDelta::EmitCell(int r, int c, std::string& out) {
    auto& want = drawn[r - 1];
    auto& have = shown[r - 1];
    // A short gap of cells already right is cheaper drawn again than moved over.
    const int gap = c - actual.col;
    bool redraw = actual.row == r && actual.col != 0 && gap > 0 && gap <= LongestRedrawGap;
    for (int k = actual.col; redraw && k < c; ++k)
        redraw = ShowAlike(want[k - 1], have[k - 1]) && FitsColours(want[k - 1]);
    if (redraw) {
        for (int k = actual.col; k < c; ++k) out += want[k - 1].ch;
        actual.col = c;
    } else {
        MoveTo({r, c}, out);
    }
    if (!FitsColours(want[c - 1])) SetAttributes(want[c - 1].attrs, out);
    out += want[c - 1].ch;
    have[c - 1] = Cell{true, want[c - 1].ch, terminal};
    // At the last column some terminals wrap at once, others at the next
    // character: from there on the cursor is not known.
    if (c >= LastColumn) {
        actual = Cursor{};
        wrapped = {r, Produced(out)};
    } else {
        actual = {r, c + 1};
    }
}

void ScreenDelta::MoveTo(const Cursor& to, std::string& out) {
    if (actual == to) return;
    std::string best;
    bool found = false;
    auto offer = [&](std::string move) {
        if (!found || move.size() < best.size()) best = std::move(move);
        found = true;
    };
    // Rows not known are the same row: `wanted` only leaves `actual`'s row
    // by a position, which names it.
    const bool sameRow = to.row == actual.row;
    const int distance = to.col - actual.col;
    if (sameRow && to.col == 1) offer("\r");
    if (sameRow && actual.col != 0 && distance < 0 &&
        (-distance <= LongestBackspaceRun || to.row == 0))
        offer(std::string(size_t(-distance), '\b'));
    if (sameRow && actual.col != 0 && distance > 0 && to.col <= LastColumn)
        offer(Csi(distance == 1 ? "C" : std::to_string(distance) + "C"));
    if (actual.row != 0 && actual.row < LastSureRow && to.row == actual.row + 1) {
        if (to.col == 1) offer("\r\n");
        else if (distance == 0 && actual.col != 0) offer("\n");
    }
    if (to.row != 0) {
        if (to.col == 1) offer(Csi(to.row == 1 ? "H" : std::to_string(to.row) + "H"));
        else offer(Csi(std::to_string(to.row) + ";" + std::to_string(to.col) + "H"));
    }
    out += best;
    actual = to;
    if (actual.row > LastSureRow) actual.row = 0;  // the terminal may have fewer rows
    if (actual.col > LastColumn) actual.col = 0;
}

void ScreenDelta::SetAttributes(const Attributes& to, std::string& out) {
    if (terminal == to || !to.known) return;
    const bool dropsSomething = !terminal.known || (terminal.bold && !to.bold) ||
                                (terminal.blink && !to.blink) ||
                                (terminal.fg >= 0 && to.fg < 0) ||
                                (terminal.bg >= 0 && to.bg < 0);
    const Attributes from = dropsSomething ? Attributes{true} : terminal;
    std::string params = dropsSomething ? "0" : "";
    auto add = [&](int n) {
        if (!params.empty()) params += ';';
        params += std::to_string(n);
    };
    if (to.bold && !from.bold) add(1);
    if (to.blink && !from.blink) add(5);
    if (to.fg != from.fg) add(30 + to.fg);
    if (to.bg != from.bg) add(40 + to.bg);
    out += Csi(params + "m");
    terminal = to;
}
