#include "platform/screen_delta.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char Esc = '\x1b';
constexpr int LastColumn = 80;
// Every caller's terminal has at least this many rows: a line feed above
// it moves the cursor without scrolling.
constexpr int LastSureRow = 24;
// A CR LF is shorter than any cursor position; more back-spaces than this
// are not.
constexpr int LongestBackspaceRun = 4;
constexpr size_t LongestSequence = 64;
constexpr int LargestParameter = 9999;

std::string Csi(const std::string& body) { return std::string(1, Esc) + "[" + body; }

// The numbers of a parameter list ("", "1;5", ";3"); false when it holds
// anything but digits and semicolons. An empty number is 0.
bool Numbers(std::string_view params, std::vector<int>& out) {
    out.assign(1, 0);
    for (char c : params) {
        if (c == ';') {
            out.push_back(0);
        } else if (c >= '0' && c <= '9') {
            out.back() = std::min(LargestParameter, out.back() * 10 + (c - '0'));
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

void ScreenDelta::Feed(std::string_view in, std::string& out) {
    for (char c : in) Byte(c, out);
}

void ScreenDelta::Forget() {
    actual = wanted = Cursor{};
    shown = asked = Attributes{};
    partial.clear();
}

void ScreenDelta::SyncCursor(std::string& out) {
    if (!(actual == wanted)) MoveTo(wanted, out);
}

void ScreenDelta::SyncAll(std::string& out) {
    SyncCursor(out);
    SetAttributes(out);
}

void ScreenDelta::Byte(char c, std::string& out) {
    const auto byte = static_cast<unsigned char>(c);
    if (partial.empty()) {
        if (c == Esc) partial = c;
        else if (byte < 0x20 || byte == 0x7F) Control(c, out);
        else Draw(c, out);
        return;
    }
    partial += c;
    const bool csi = partial[1] == '[';
    if (partial.size() == 2 && csi) return;
    if (partial.size() > LongestSequence || byte < 0x20 || byte > 0x7E) {
        PassUnknown(partial, out);  // not a sequence we can read: as it came
        partial.clear();
        return;
    }
    const bool final = csi ? byte >= 0x40 : byte >= 0x30;
    if (!final) return;
    const std::string seq = std::move(partial);
    partial.clear();
    Sequence(seq, out);
}

void ScreenDelta::Control(char c, std::string& out) {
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
            SyncAll(out);
            out += c;
            if (actual.row != 0 && actual.row < LastSureRow) ++actual.row;
            else actual.row = 0;
            wanted = actual;
            return;
        case '\b':
            if (wanted.col > 1) {
                --wanted.col;
                return;
            }
            if (wanted.col == 1) return;
            SyncCursor(out);
            out += c;
            return;
        case '\a':
        case '\0':
            out += c;
            return;
        default:  // a tab, a form feed, or a glyph on some terminals
            SyncAll(out);
            out += c;
            actual = wanted = Cursor{};
    }
}

void ScreenDelta::Sequence(std::string_view seq, std::string& out) {
    if (seq[1] != '[') {
        PassUnknown(seq, out);
        return;
    }
    const char final = seq.back();
    const std::string_view params = seq.substr(2, seq.size() - 3);
    std::vector<int> numbers;
    if (!Numbers(params, numbers)) {
        PassUnknown(seq, out);
        return;
    }
    switch (final) {
        case 'H':
        case 'f':
            Position(params);
            return;
        case 'm':
            Rendition(params, seq, out);
            return;
        case 'J':
        case 'K':
            SyncAll(out);
            out += seq;
            // Some terminals home the cursor on clearing the screen.
            if (final == 'J') actual = wanted = Cursor{};
            return;
        case 'n':  // a status query: asks where the cursor is
            SyncAll(out);
            out += seq;
            return;
        default:
            PassUnknown(seq, out);
    }
}

void ScreenDelta::Position(std::string_view params) {
    std::vector<int> n;
    Numbers(params, n);
    wanted.row = std::max(1, n[0]);
    wanted.col = n.size() > 1 ? std::max(1, n[1]) : 1;
}

void ScreenDelta::Rendition(std::string_view params, std::string_view seq, std::string& out) {
    std::vector<int> numbers;
    Numbers(params, numbers);
    Attributes next = asked;
    for (int n : numbers) {
        if (n == 0) next = Attributes{true};
        else if (!next.known) break;
        else if (n == 1) next.bold = true;
        else if (n == 5) next.blink = true;
        else if (n == 22) next.bold = false;
        else if (n == 25) next.blink = false;
        else if (n >= 30 && n <= 37) next.fg = n - 30;
        else if (n == 39) next.fg = -1;
        else if (n >= 40 && n <= 47) next.bg = n - 40;
        else if (n == 49) next.bg = -1;
        else next.known = false;
    }
    if (next.known) {
        asked = next;
        return;
    }
    PassUnknown(seq, out);
}

void ScreenDelta::PassUnknown(std::string_view seq, std::string& out) {
    SyncAll(out);
    out += seq;
    actual = wanted = Cursor{};
    shown = asked = Attributes{};
}

void ScreenDelta::Draw(char c, std::string& out) {
    SyncAll(out);
    out += c;
    // At the last column some terminals wrap at once, others at the next
    // character: from there on the cursor is not known.
    if (actual.col == 0 || actual.col >= LastColumn) actual = Cursor{};
    else ++actual.col;
    wanted = actual;
}

void ScreenDelta::MoveTo(const Cursor& to, std::string& out) {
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
    wanted = actual;
}

void ScreenDelta::SetAttributes(std::string& out) {
    if (shown == asked || !asked.known) return;
    const bool dropsSomething = !shown.known || (shown.bold && !asked.bold) ||
                                (shown.blink && !asked.blink) ||
                                (shown.fg >= 0 && asked.fg < 0) ||
                                (shown.bg >= 0 && asked.bg < 0);
    const Attributes from = dropsSomething ? Attributes{true} : shown;
    std::string params = dropsSomething ? "0" : "";
    auto add = [&](int n) {
        if (!params.empty()) params += ';';
        params += std::to_string(n);
    };
    if (asked.bold && !from.bold) add(1);
    if (asked.blink && !from.blink) add(5);
    if (asked.fg != from.fg) add(30 + asked.fg);
    if (asked.bg != from.bg) add(40 + asked.bg);
    out += Csi(params + "m");
    shown = asked;
}
