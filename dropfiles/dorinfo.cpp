// DORINFOx.DEF (kind 6): 13 lines; the node is the digit in the file name.
#include <algorithm>

#include "dropfiles/getsys.h"
#include "dropfiles/line_table.h"
#include "dropfiles/putsys.h"
#include "dropfiles/session.h"
#include "dropfiles/textdrop.h"

namespace {

constexpr int16_t DorinfoLocation = 40;

// "2400 BAUD,N,8,1" gives 2400; a host that writes the speed alone gives
// it whole.
void TakeSpeed(const std::string& v, DropFileState&) {
    SessionInfo.DorinfoSpeedText = v;
    // The outer blanks are already trimmed off, so a blank found here ends the speed; the full
    // text is kept apart for the writer.
    const size_t blank = v.find(' ');
    SessionInfo.ConnectSpeed = blank == std::string::npos ? v : v.substr(0, blank);
}

void TakeLastName(const std::string& v, DropFileState&) {
    SessionInfo.LastName = v;
    SessionInfo.FullName = SessionInfo.FirstName + " " + SessionInfo.LastName;
}

// Only 0 turns color off; an empty line counts as wanting it.
void TakeGraphics(const std::string& v, DropFileState&) {
    SessionInfo.GraphicsText = v;
    SessionInfo.ColorWanted = LeftTrimmed(v) != "0";
}

using S = SessionInfoRecord;
const DropLine DorinfoTable[] = {
    Text(1, &S::SystemName),         Text(2, &S::DorinfoSysopFirst),
    Text(3, &S::DorinfoSysopLast),   Text(4, &S::ComPortText),
    Rule(5, TakeSpeed),              Text(6, &S::DoorSysLine40),
    Text(7, &S::FirstName),          Rule(8, TakeLastName),
    Text(9, &S::City),               Rule(10, TakeGraphics),
    Number(11, &S::SecurityLevel),   Number(12, &S::MinutesAtEntry),
    Text(13, &S::TrailerLine),
};

constexpr TextDropFormat DorinfoFormat{DorinfoLocation, true, DorinfoTable};

// The character after DORINFO in the last 12 characters of the path.
int16_t NodeFromFileName(const std::string& path) {
    // DORINFO1.DEF is exactly 12 characters, so index 7 holds the node: C:\BBS\DORINFO3.DEF gives
    // 3. A result below 1 becomes node 1, as for DORINFO0.DEF.
    const std::string last = path.size() <= 12 ? path : path.substr(path.size() - 12);
    const std::string digit = last.size() >= 8 ? last.substr(7, 1) : std::string();
    return std::max<int16_t>(NumberOf16(digit), 1);
}

// " 10": the sign blank; a level held at its limit goes back as read.
std::string LevelLine(int32_t level, const std::string& readText) {
    const std::string line = NumberLine32(level, readText);
    // Text that differs from the plain number came from the host's line and goes out without the
    // sign blank.
    return line == std::to_string(level) ? SignBlankNumber(level) : line;
}

}  // namespace

DropFileResult ReadDorinfoDef(DropFileState& state, DropFileKept& kept) {
    SessionInfoRecord& s = SessionInfo;
    s.DropFileKind = DorinfoDefKind;
    const DropFileResult read = ReadTextDropFile(DorinfoFormat, s.DropFilePath, state, kept.lines);
    if (!read.Ok()) return read;
    ApplyPortRule(state);
    if (s.ComPort != 0) state.LocalMode = false;
    s.Node = NodeFromFileName(s.DropFilePath);
    // From here the record gets values the 13 lines do not carry.
    s.LocalDisplay = true;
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
        state.LocalMode ? "COM0" : s.ComPortText, s.DorinfoSpeedText, s.DoorSysLine40,
        s.FirstName, s.LastName, s.City, s.GraphicsText,
        LevelLine(s.SecurityLevel, kept.lines[11]), SignBlankNumber(s.MinutesLeft),
    };
    if (!s.TrailerLine.empty()) lines.push_back(s.TrailerLine);
    return WriteDropFileLines(lines);
}
