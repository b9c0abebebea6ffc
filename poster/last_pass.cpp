// The catch-up state: the day the next pass looks back to, kept in
// NORVXMSG.LST beside REMIND.DAT and replaced whole with one rename.
#include <algorithm>

#include "platform/files.h"
#include "poster/norvxmsg.h"

LastPassState ReadLastPass(long& day) {
    std::vector<std::string> lines;
    if (!ReadTextLines(LastPassFileName, lines)) return LastPassState::Missing;
    if (lines.empty() || !DayNumberOf(lines[0], day)) return LastPassState::Unreadable;
    return LastPassState::Read;
}

int WriteLastPass(long day) {
    return ReplaceFile(LastPassFileName, LastPassTempName, DateOfDay(day) + "\r\n");
}

DueWindow CatchUpWindow(const std::string& today, LastPassState state, long lastDay) {
    DueWindow window = WindowOfToday(today);
    if (state != LastPassState::Read || lastDay > window.LastDay) return window;
    window.FirstDay = std::max(lastDay, window.LastDay - LongestCatchUp);
    return window;
}

long NextLastPass(const DueWindow& window, const PassResult& result) {
    return result.NotPosted > 0 ? window.FirstDay : window.LastDay;
}
