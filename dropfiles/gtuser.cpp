// GTUSER.BBS (kind 9): one line of blank-separated tokens; read only.
#include <algorithm>

#include "dropfiles/getsys.h"
#include "dropfiles/session.h"
#include "dropfiles/textdrop.h"
#include "platform/clock.h"

namespace {

constexpr int16_t GtUserLocation = 45;
constexpr int Positions = 9;

// The level the first character stands for.
int32_t LevelOfCharacter(char c) {
    if (c >= '0' && c <= '9') return 110 - c;
    if (c >= 'A' && c <= 'Z') return 117 - c;
    if (c >= 'a' && c <= 'z') return 123 - c;
    return 63;
}

// p1-p9: the blanks that cut the line. One blank right after p6 is passed
// over. A blank the line lacks stands at its end, so the tokens from
// there on are empty.
std::vector<size_t> BlankPositions(const std::string& line) {
    std::vector<size_t> p;
    size_t from = 0;
    for (int k = 1; k <= Positions; ++k) {
        if (k == 7 && from < line.size()) ++from;
        const size_t at = from <= line.size() ? line.find(' ', from) : std::string::npos;
        p.push_back(at == std::string::npos ? line.size() : at);
        from = p.back() + 1;
    }
    return p;
}

std::string Token(const std::string& line, const std::vector<size_t>& p, int k) {
    const size_t from = p[k - 1], to = p[k];
    return to > from ? TrimmedLine(line.substr(from, to - from)) : std::string();
}

void TakeSpeeds(const std::string& token, DropFileState& state) {
    SessionInfoRecord& s = SessionInfo;
    const size_t comma = token.find(',');
    if (comma == std::string::npos) {
        s.ConnectSpeed = token;
    } else {
        const std::string before = token.substr(0, comma), after = token.substr(comma + 1);
        s.PortSpeed = before.substr(std::min(before.find_first_not_of(' '), before.size()));
        s.ConnectSpeed = after.substr(0, after.find_last_not_of(' ') + 1);
    }
    if (token.find("LOCAL") != std::string::npos) {
        s.ConnectSpeed = "LOCAL";
        state.LocalMode = true;
    }
}

// The smaller allowance less the minutes since log-on. A log-on before
// midnight counts across it, as the minutes used do.
int16_t MinutesAtEntryOf(int16_t a, int16_t b) {
    const ClockTime now = ClockNow();
    int sinceLogon = now.hour * 60 + now.minute - SessionInfo.LogonMinute;
    if (sinceLogon < 0) sinceLogon += 1440;
    const int minutes = std::min(a, b) - sinceLogon;
    return static_cast<int16_t>(std::clamp(minutes, -32768, 32767));
}

}  // namespace

DropFileResult ReadGtUserBbs(DropFileState& state, DropFileKept&) {
    SessionInfoRecord& s = SessionInfo;
    s.DropFileKind = GtUserBbsKind;
    DropFileLines lines;
    const DropFileResult read = ReadDropFileLines(s.DropFilePath, 1, true, GtUserLocation, lines);
    if (!read.Ok()) return read;
    const std::string& line = lines[1];
    const std::vector<size_t> p = BlankPositions(line);

    s.SecurityLevel = LevelOfCharacter(line.empty() ? ' ' : line[0]);
    s.FirstName = Token(line, p, 1);
    s.LastName = Token(line, p, 2);
    if (s.LastName == ";") s.LastName = " ";
    s.FullName = s.FirstName + " " + s.LastName;
    TakeSpeeds(Token(line, p, 4), state);
    if (Token(line, p, 5) == "ANSI") s.ColorWanted = true;
    s.LastCallDate = Token(line, p, 6);
    const int16_t minutesA = NumberOf16(Token(line, p, 7));
    const int16_t minutesB = NumberOf16(Token(line, p, 8));
    s.LogonTime = line.size() <= 5 ? line : line.substr(line.size() - 5);
    if (s.LogonTime.empty()) ApplyNoLogonTimeRule();
    else ApplyLogonTimeRule();
    s.MinutesAtEntry = MinutesAtEntryOf(minutesA, minutesB);
    s.LocalDisplay = true;
    return read;
}
