// TRIBBS.SYS (kind 10): 18 lines, taken as they stand unless said.
#include "dropfiles/getsys.h"
#include "dropfiles/line_table.h"
#include "dropfiles/putsys.h"
#include "dropfiles/session.h"
#include "dropfiles/textdrop.h"

namespace {

constexpr int16_t TriBbsLocation = 73;

// Without a blank, find gives npos and the whole text is returned.
std::string BeforeFirstBlank(const std::string& text) { return text.substr(0, text.find(' ')); }

void TakeFullName(const std::string& v, DropFileState&) {
    SessionInfo.FullName = v;
    // A name of one word leaves FirstName as it was.
    if (v.find(' ') != std::string::npos) SessionInfo.FirstName = BeforeFirstBlank(v);
}

void TakeExpertMode(const std::string& v, DropFileState&) {
    SessionInfo.ExpertMode = TrimmedLine(v);
}

void TakeAnsi(const std::string& v, DropFileState& state) {
    // This sets the flag both ways: anything but "Y" once trimmed, lower-case "y" included, turns
    // ANSI off. The SFDOORS.DAT rule can only turn it on.
    state.AnsiEnabled = TrimmedLine(v) == "Y";
}

void TakeSpeed(const std::string& v, DropFileState&) {
    // The lines arrive untrimmed and the comparison is on the text, so "0" alone stands for a
    // local session.
    SessionInfo.ConnectSpeed = v == "0" ? "LOCAL" : v;
}

void TakePortSpeed(const std::string& v, DropFileState&) {
    SessionInfo.PortSpeed = v == "0" ? SessionInfo.ConnectSpeed : v;
}

void TakeErrorCorrected(const std::string& v, DropFileState&) {
    SessionInfo.ErrorCorrected = YesFlag(TrimmedLine(v));
}

void TakeSysopName(const std::string& v, DropFileState&) {
    SessionInfoRecord& s = SessionInfo;
    s.SysopName = TrimmedLine(v);
    const size_t blank = s.SysopName.find(' ');
    // The split is at the first blank, so "A B C" gives "A" and "B C". A name of one word leaves
    // the first and last name untouched.
    if (blank != std::string::npos) {
        s.SysopFirstName = s.SysopName.substr(0, blank);
        s.SysopLastName = s.SysopName.substr(blank + 1);
    }
}

// The lines are taken untrimmed: only those said are trimmed.
using S = SessionInfoRecord;
const DropLine TriBbsTable[] = {
    Number(1, &S::UserRecord),      Rule(2, TakeFullName),
    Text(3, &S::Password),          Number(4, &S::SecurityLevel),
    Rule(5, TakeExpertMode),        Rule(6, TakeAnsi),
    Number(7, &S::MinutesAtEntry),  Text(8, &S::VoicePhone),
    Text(9, &S::City),              Text(10, &S::BirthDate),
    Number(11, &S::Node),           Number(12, &S::ComPort),
    Rule(13, TakeSpeed),            Rule(14, TakePortSpeed),
    Text(15, &S::TriBbsLine15),     Rule(16, TakeErrorCorrected),
    Text(17, &S::SystemName),       Rule(18, TakeSysopName),
};

constexpr TextDropFormat TriBbsFormat{TriBbsLocation, false, TriBbsTable};

// Undoes the "LOCAL" that TakeSpeed and TakePortSpeed put in. A port speed copied from a real
// connect speed is written as that speed, not as the "0" that was read.
std::string ZeroWhenLocal(const std::string& speed) { return speed == "LOCAL" ? "0" : speed; }

}  // namespace

DropFileResult ReadTriBbsSys(DropFileState& state, DropFileKept& kept) {
    SessionInfoRecord& s = SessionInfo;
    s.DropFileKind = TriBbsSysKind;
    const DropFileResult read = ReadTextDropFile(TriBbsFormat, s.DropFilePath, state, kept.lines);
    // The defaults below are set only after a good read. No line in the table gives a log-on time,
    // a call count or a last-call date, so they overwrite nothing taken from the file.
    if (!read.Ok()) return read;
    s.LocalDisplay = true;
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
        state.AnsiEnabled ? "Y" : "N",
        std::to_string(s.MinutesLeft), s.VoicePhone, s.City, s.BirthDate,
        NumberLine16(s.Node, r[11]), NumberLine16(s.ComPort, r[12]),
        ZeroWhenLocal(s.ConnectSpeed), ZeroWhenLocal(s.PortSpeed), s.TriBbsLine15,
        s.ErrorCorrected ? "Y" : "N", s.SystemName, s.SysopName,
    });
}
