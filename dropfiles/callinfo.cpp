// CALLINFO.BBS (kind 4): 36 lines, speeds as one-digit codes.
#include <algorithm>

#include "dropfiles/getsys.h"
#include "dropfiles/line_table.h"
#include "dropfiles/putsys.h"
#include "dropfiles/session.h"
#include "dropfiles/textdrop.h"
#include "platform/text.h"

namespace {

constexpr int16_t CallInfoLocation = 20;

struct SpeedCode {
    const char* code;
    const char* speed;
};
// The codes do not rise with the speed: 0 is 2400 but 1 is 300. Reading searches one column and
// writing the other, so codes and speeds must both stay unique for a value to come back unchanged.
const SpeedCode SpeedCodes[] = {
    {"0", "2400"}, {"1", "300"}, {"2", "1200"}, {"3", "9600"}, {"4", "19200"}, {"5", "LOCAL"},
};

// A value outside the table passes through as it is, here and in CodeOfSpeed, so "14400" is read
// and written as "14400".
std::string SpeedOfCode(const std::string& code) {
    for (const SpeedCode& c : SpeedCodes)
        if (code == c.code) return c.speed;
    return code;
}

std::string CodeOfSpeed(const std::string& speed) {
    for (const SpeedCode& c : SpeedCodes)
        if (speed == c.speed) return c.code;
    return speed;
}

// Code 5 becomes LOCAL and turns local mode on. Other codes leave LocalMode alone rather than
// clear it, since TakeLocalWord can set it too.
void TakeSpeedCode(const std::string& v, DropFileState& state) {
    SessionInfo.ConnectSpeed = SpeedOfCode(v);
    if (SessionInfo.ConnectSpeed == "LOCAL") state.LocalMode = true;
}

void TakeGraphics(const std::string& v, DropFileState&) {
    SessionInfo.GraphicsText = v;
    SessionInfo.ColorWanted = v == "COLOR";
}

// Keeps the line as read for writing back, and takes the dashed date from its first eight
// characters: "03/15/94 21:30" gives "03-15-94". A shorter line is used whole.
void TakeLastCallDate(const std::string& v, DropFileState&) {
    SessionInfo.LastCallDateText = v;
    std::string date = v.substr(0, 8);
    std::replace(date.begin(), date.end(), '/', '-');
    SessionInfo.LastCallDate = date;
}

void TakeLocalWord(const std::string& v, DropFileState& state) {
    SessionInfo.CallInfoLine28 = v;
    if (UpperCase(v) == "LOCAL") {
        SessionInfo.ConnectSpeed = "LOCAL";
        state.LocalMode = true;
    }
}

void TakeComPort(const std::string& v, DropFileState& state) {
    SessionInfo.ComPortText = v;
    ApplyPortRule(state);
}

// Lines 31 to 36 are optional: an empty one keeps what the field held.
template <std::string SessionInfoRecord::*Field>
void TakeIfNotEmpty(const std::string& v, DropFileState&) {
    if (!v.empty()) SessionInfo.*Field = v;
}

// The search looks at the line itself, not at the stored field, so an empty line keeps the old
// text and leaves ErrorCorrected as it was.
void TakeErrorCorrection(const std::string& v, DropFileState& state) {
    TakeIfNotEmpty<&SessionInfoRecord::ErrorCorrectionText>(v, state);
    if (v.find("MNP") != std::string::npos) SessionInfo.ErrorCorrected = true;
}

// The node is held at 1 or above: an empty line or "0" gives 1, "3" gives 3.
void TakeNode(const std::string& v, DropFileState&) {
    SessionInfo.Node = v.empty() ? 1 : std::max<int16_t>(NumberOf16(v), 1);
}

using S = SessionInfoRecord;
// Each row ties a line of the file, counted from 1, to a field or a rule. The numbers must agree
// with the order of the list in WriteCallInfoBbs, or values move to other lines when written back.
const DropLine CallInfoTable[] = {
    Text(1, &S::FullName),           Rule(2, TakeSpeedCode),
    Text(3, &S::City),               Number(4, &S::SecurityLevel),
    Number(5, &S::MinutesAtEntry),   Rule(6, TakeGraphics),
    Text(7, &S::Password),           Number(8, &S::UserRecord),
    Number(9, &S::MinutesUsed),      Text(10, &S::CallInfoLine10),
    Rule(11, TakeLogonLine),         Text(12, &S::ConferenceList),
    Number(13, &S::FilesToday),      Number(14, &S::DownloadKLimit),
    Number(15, &S::DownloadKToday),  Number(16, &S::CallInfoValue16),
    Text(17, &S::VoicePhone),        Rule(18, TakeLastCallDate),
    Text(19, &S::ExpertMode),        Text(20, &S::Protocol),
    Text(21, &S::LastScanDate),      Number(22, &S::TimesOn),
    Number(23, &S::PageLength),      Text(24, &S::CallInfoLine24),
    Number(25, &S::Uploads),         Number(26, &S::Downloads),
    Text(27, &S::CallInfoLine27),    Rule(28, TakeLocalWord),
    Rule(29, TakeComPort),           Text(30, &S::BirthDate),
    Rule(31, TakeIfNotEmpty<&S::PortSpeed>),
    Rule(32, TakeIfNotEmpty<&S::CallInfoLine32>),
    Rule(33, TakeErrorCorrection),
    Rule(34, TakeIfNotEmpty<&S::CallInfoLine34>),
    Rule(35, TakeNode),
    Rule(36, TakeIfNotEmpty<&S::CallInfoLine36>),
};

constexpr TextDropFormat CallInfoFormat{CallInfoLocation, true, CallInfoTable};

}  // namespace

// The kind is set before the read and stays set when the read fails; LocalDisplay changes only
// after success. The lines read go to kept.lines, which WriteCallInfoBbs needs.
DropFileResult ReadCallInfoBbs(DropFileState& state, DropFileKept& kept) {
    SessionInfo.DropFileKind = CallInfoBbsKind;
    const DropFileResult read =
        ReadTextDropFile(CallInfoFormat, SessionInfo.DropFilePath, state, kept.lines);
    if (!read.Ok()) return read;
    SessionInfo.LocalDisplay = true;
    return read;
}

DropFileResult WriteCallInfoBbs(const DropFileState&, const DropFileKept& kept) {
    const SessionInfoRecord& s = SessionInfo;
    const DropFileLines& r = kept.lines;
    using std::to_string;
    return WriteDropFileLines({
        "",
        s.FullName, CodeOfSpeed(s.ConnectSpeed), s.City, NumberLine32(s.SecurityLevel, r[4]),
        to_string(s.MinutesLeft), s.GraphicsText, s.Password, NumberLine16(s.UserRecord, r[8]),
        to_string(s.MinutesUsed),
        s.CallInfoLine10, s.CallInfoLine11, s.ConferenceList, NumberLine32(s.FilesToday, r[13]),
        NumberLine32(s.DownloadKLimit, r[14]), NumberLine32(s.DownloadKToday, r[15]),
        NumberLine32(s.CallInfoValue16, r[16]),
        s.VoicePhone, s.LastCallDateText, s.ExpertMode, s.Protocol, s.LastScanDate,
        NumberLine16(s.TimesOn, r[22]), NumberLine16(s.PageLength, r[23]),
        s.CallInfoLine24, NumberLine32(s.Uploads, r[25]), NumberLine32(s.Downloads, r[26]),
        s.CallInfoLine27, s.CallInfoLine28, s.ComPortText, s.BirthDate,
        s.PortSpeed, s.CallInfoLine32, s.ErrorCorrectionText, s.CallInfoLine34,
        NumberLine16(s.Node, r[35]), s.CallInfoLine36,
    });
}
