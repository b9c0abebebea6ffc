// TRIBBS.SYS (kind 10): 18 lines, taken as they stand unless said.
#include "dropfiles/getsys.h"
#include "dropfiles/putsys.h"
#include "dropfiles/session.h"
#include "dropfiles/textdrop.h"

namespace {

constexpr int TriBbsLines = 18;
constexpr int16_t TriBbsLocation = 73;

std::string BeforeFirstBlank(const std::string& text) { return text.substr(0, text.find(' ')); }

void TakeLine(int n, const std::string& v, DropFileState& state) {
    SessionInfoRecord& s = SessionInfo;
    switch (n) {
    case 1: s.UserRecord = NumberOf16(v); break;
    case 2:
        s.FullName = v;
        if (v.find(' ') != std::string::npos) s.FirstName = BeforeFirstBlank(v);
        break;
    case 3: s.Password = v; break;
    case 4: s.SecurityLevel = NumberOf32(v); break;
    case 5: s.ExpertMode = TrimmedLine(v); break;
    case 6: state.AnsiEnabled = YesFlag(TrimmedLine(v)); break;
    case 7: s.MinutesAtEntry = NumberOf16(v); break;
    case 8: s.VoicePhone = v; break;
    case 9: s.City = v; break;
    case 10: s.BirthDate = v; break;
    case 11: s.Node = NumberOf16(v); break;
    case 12: s.ComPort = NumberOf16(v); break;
    case 13: s.ConnectSpeed = v == "0" ? "LOCAL" : v; break;
    case 14: s.PortSpeed = v == "0" ? s.ConnectSpeed : v; break;
    case 15: s.TriBbsLine15 = v; break;
    case 16: s.ErrorCorrected = YesFlag(TrimmedLine(v)); break;
    case 17: s.SystemName = v; break;
    case 18: {
        s.SysopName = TrimmedLine(v);
        const size_t blank = s.SysopName.find(' ');
        if (blank != std::string::npos) {
            s.SysopFirstName = s.SysopName.substr(0, blank);
            s.SysopLastName = s.SysopName.substr(blank + 1);
        }
        break;
    }
    }
}

std::string ZeroWhenLocal(const std::string& speed) { return speed == "LOCAL" ? "0" : speed; }

}  // namespace

DropFileResult ReadTriBbsSys(DropFileState& state, DropFileKept& kept) {
    SessionInfoRecord& s = SessionInfo;
    s.DropFileKind = TriBbsSysKind;
    const DropFileResult read =
        ReadDropFileLines(s.DropFilePath, TriBbsLines, false, TriBbsLocation, kept.lines);
    if (!read.Ok()) return read;
    for (int n = 1; n <= TriBbsLines; ++n) TakeLine(n, kept.lines[n], state);
    s.LocalDisplay = -1;
    ApplyNoLogonTimeRule();
    s.TimesOn = 1;
    s.LastCallDate = "01-01-80";
    return read;
}

DropFileResult WriteTriBbsSys(const DropFileState& state, const DropFileKept& kept) {
    const SessionInfoRecord& s = SessionInfo;
    const DropFileLines& r = kept.lines;
    return WriteDropFileLines({
        "",
        NumberLine16(s.UserRecord, r[1]), s.FullName, s.Password,
        NumberLine32(s.SecurityLevel, r[4]), s.ExpertMode,
        state.AnsiEnabled == -1 ? "Y" : "N",
        std::to_string(s.MinutesLeft), s.VoicePhone, s.City, s.BirthDate,
        NumberLine16(s.Node, r[11]), NumberLine16(s.ComPort, r[12]),
        ZeroWhenLocal(s.ConnectSpeed), ZeroWhenLocal(s.PortSpeed), s.TriBbsLine15,
        s.ErrorCorrected == -1 ? "Y" : "N", s.SystemName, s.SysopName,
    });
}
