// DORINFOx.DEF (kind 6): 13 lines; the node is the digit in the file name.
#include <algorithm>

#include "dropfiles/getsys.h"
#include "dropfiles/putsys.h"
#include "dropfiles/session.h"
#include "dropfiles/textdrop.h"

namespace {

constexpr int DorinfoLines = 13;
constexpr int16_t DorinfoLocation = 40;

void TakeLine(int n, const std::string& v) {
    SessionInfoRecord& s = SessionInfo;
    switch (n) {
    case 1: s.SystemName = v; break;
    case 2: s.DorinfoSysopFirst = v; break;
    case 3: s.DorinfoSysopLast = v; break;
    case 4: s.ComPortText = v; break;
    case 5: {
        s.DorinfoSpeedText = v;
        // "2400 BAUD,N,8,1" gives 2400; a host that writes the speed alone
        // gives it whole.
        const size_t blank = v.find(' ');
        s.ConnectSpeed = blank == std::string::npos ? v : v.substr(0, blank);
        break;
    }
    case 6: s.DoorSysLine40 = v; break;
    case 7: s.FirstName = v; break;
    case 8: s.LastName = v; s.FullName = s.FirstName + " " + s.LastName; break;
    case 9: s.City = v; break;
    case 10: s.GraphicsText = v; s.ColorWanted = LeftTrimmed(v) == "0" ? 0 : -1; break;
    case 11: s.SecurityLevel = NumberOf32(v); break;
    case 12: s.MinutesAtEntry = NumberOf16(v); break;
    case 13: s.TrailerLine = v; break;
    }
}

// The character after DORINFO in the last 12 characters of the path.
int16_t NodeFromFileName(const std::string& path) {
    const std::string last = path.size() <= 12 ? path : path.substr(path.size() - 12);
    const std::string digit = last.size() >= 8 ? last.substr(7, 1) : std::string();
    return std::max<int16_t>(NumberOf16(digit), 1);
}

// " 10": the sign blank; a level held at its limit goes back as read.
std::string LevelLine(int32_t level, const std::string& readText) {
    const std::string line = NumberLine32(level, readText);
    return line == std::to_string(level) ? SignBlankNumber(level) : line;
}

}  // namespace

DropFileResult ReadDorinfoDef(DropFileState& state, DropFileKept& kept) {
    SessionInfoRecord& s = SessionInfo;
    s.DropFileKind = DorinfoDefKind;
    const DropFileResult read =
        ReadDropFileLines(s.DropFilePath, DorinfoLines, true, DorinfoLocation, kept.lines);
    if (!read.Ok()) return read;
    for (int n = 1; n <= DorinfoLines; ++n) TakeLine(n, kept.lines[n]);
    ApplyPortRule(state);
    if (s.ComPort != 0) state.LocalMode = 0;
    s.Node = NodeFromFileName(s.DropFilePath);
    s.LocalDisplay = -1;
    s.PortSpeed = s.ConnectSpeed;
    ApplyNoLogonTimeRule();
    s.TimesOn = 1;
    s.LastCallDate = "01-01-80";
    return read;
}

DropFileResult WriteDorinfoDef(const DropFileState& state, const DropFileKept& kept) {
    const SessionInfoRecord& s = SessionInfo;
    std::vector<std::string> lines = {
        "",
        TrimmedLine(s.SystemName), s.DorinfoSysopFirst, s.DorinfoSysopLast,
        state.LocalMode == 1 ? "COM0" : s.ComPortText, s.DorinfoSpeedText, s.DoorSysLine40,
        s.FirstName, s.LastName, s.City, s.GraphicsText,
        LevelLine(s.SecurityLevel, kept.lines[11]), SignBlankNumber(s.MinutesLeft),
    };
    if (!s.TrailerLine.empty()) lines.push_back(s.TrailerLine);
    return WriteDropFileLines(lines);
}
