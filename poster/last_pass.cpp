// The catch-up window: from the day after the last day a pass completed up
// to today, at most LongestCatchUp days back. The day is kept in the
// journal; an older NORVXMSG.LST (the day its pass looked back to, whose
// monthly reminders it had posted) is read until the journal has one.
#include <algorithm>

#include "platform/files.h"
#include "poster/norvxmsg.h"

CatchUpState CatchUpStateOf(const Journal& journal) {
    CatchUpState state;
    if (journal.HasDone) {
        state.From = CatchUpState::Source::Journal;
        state.Day = journal.Done;
        return state;
    }
    std::vector<std::string> lines;
    if (ReadTextLines(LastPassFileName, lines) && !lines.empty() && DayNumberOf(lines[0], state.Day))
        state.From = CatchUpState::Source::LastPassFile;
    return state;
}

DueWindow CatchUpWindow(const std::string& today, const CatchUpState& state) {
    DueWindow window = WindowOfToday(today);
    const long oldest = window.LastDay - LongestCatchUp;
    switch (state.From) {
        case CatchUpState::Source::None: break;
        case CatchUpState::Source::Journal:
            if (state.Day < window.LastDay)
                window.FirstDay = window.MonthlyFirstDay = std::max(state.Day + 1, oldest);
            break;
        case CatchUpState::Source::LastPassFile:
            if (state.Day <= window.LastDay) {
                window.FirstDay = std::max(state.Day, oldest);
                window.MonthlyFirstDay = std::max(state.Day + 1, oldest);
            }
            break;
    }
    return window;
}

// Today is never complete: a caller may still save a reminder for it.
long CompletedDay(const DueWindow& window, const PassResult& result) {
    const long yesterday = window.LastDay - 1;
    return result.NotPosted > 0 ? std::min(yesterday, result.FirstNotPostedDay - 1) : yesterday;
}
