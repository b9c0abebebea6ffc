// The literal stream against the trimmed one on the reference terminal.
#pragma once
#include <random>
#include <string>
#include <vector>

#include "terminal/screen_delta.h"
#include "tests/reference/bbs_terminal.h"

// The door's writes through the delta, a wait after each.
inline std::string TrimmedStream(const std::vector<std::string>& writes) {
    ScreenDelta delta;
    std::string out;
    for (size_t i = 0; i < writes.size(); ++i) {
        delta.Feed(writes[i], out);
        if (i + 1 < writes.size()) delta.SyncCursor(out);
    }
    delta.SyncAll(out);
    return out;
}

// What a host may leave on the screen before the door starts.
struct HostScreen {
    std::vector<BbsTerminal::Cell> cells;
    int row = 1, col = 1;
    BbsTerminal::Pen pen;

    static HostScreen Random(unsigned seed) {
        std::mt19937 random(seed);
        auto pick = [&random](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        auto pen = [&pick] {
            return BbsTerminal::Pen{pick(0, 7), pick(0, 7), pick(0, 1) == 1, pick(0, 1) == 1,
                                    pick(0, 5) == 0};
        };
        HostScreen host;
        for (int i = 0; i < 25 * BbsTerminal::Columns; ++i)
            host.cells.push_back({uint8_t(pick(0, 2) == 0 ? ' ' : pick(0x21, 0x7E)), pen()});
        host.row = pick(1, 25);
        host.col = pick(1, 80);
        host.pen = pen();
        return host;
    }
};

// Empty when both draw the same final screen on every kind of terminal;
// else what differs on the first kind that shows it.
inline std::string ScreenDifference(const std::string& literal, const std::string& trimmed,
                                    const HostScreen* host = nullptr) {
    for (const BbsTerminalKind& kind : EveryBbsTerminalKind()) {
        BbsTerminal a(kind), b(kind);
        if (host) {
            a.SetState(host->cells, host->row, host->col, host->pen);
            b.SetState(host->cells, host->row, host->col, host->pen);
        }
        a.Feed(literal);
        b.Feed(trimmed);
        if (a.ShowsAs(b)) continue;
        return std::to_string(kind.rows) + " rows" + (kind.wrapAtOnce ? ", wrap at once" : "") +
               (kind.homesOnClear ? ", homes on clear" : "") + ":\n" +
               BbsTerminal::Differences(a.Looks(), b.Looks());
    }
    return "";
}
