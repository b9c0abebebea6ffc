// SFDOORS.DAT (kind 7): 33 lines; the log-on time in seconds.
#include "dropfiles/getsys.h"
#include "dropfiles/line_table.h"
#include "dropfiles/putsys.h"
#include "dropfiles/session.h"
#include "dropfiles/textdrop.h"
#include "platform/text.h"

namespace {

constexpr int16_t SfDoorsLocation = 120;

// 9:05 is written 9:5.
std::string HoursAndMinutes(int32_t seconds) {
    // Both divisions drop the remainder: 32700 gives 32700 / 3600 = 9 and 300 / 60 = 5. Hours are
    // not wrapped at 24, so 90000 gives "25:0".
    return std::to_string(seconds / 3600) + ":" + std::to_string(seconds % 3600 / 60);
}

void TakeSpeed(const std::string& v, DropFileState&) {
    // The test is on the number but the text is kept: "0", an empty line and "LOCAL" itself all
    // count as 0 and become "LOCAL", while "19200" stays as read. WriteSfDoorsDat turns "LOCAL"
    // back into "0".
    SessionInfo.ConnectSpeed = NumberOf32(v) == 0 ? "LOCAL" : v;
}

void TakeAnsi(const std::string& v, DropFileState& state) {
    // The line is kept as read because the writer returns this text and not the colour flags. A
    // value other than TRUE leaves both flags as they were; it does not clear them.
    SessionInfo.SfDoorsLine10 = v;
    if (UpperCase(v) == "TRUE") {
        state.AnsiEnabled = true;
        SessionInfo.ColorWanted = true;
    }
}

// LogonMinute stays the door's start, as set before the file was read.
void TakeLogonSeconds(const std::string& v, DropFileState&) {
    SessionInfo.LogonSeconds = NumberOf32(v);
    SessionInfo.LogonTime = HoursAndMinutes(SessionInfo.LogonSeconds);
}

// TRUE in any case; anything else leaves it off.
void TakeErrorCorrected(const std::string& v, DropFileState&) {
    if (UpperCase(v) == "TRUE") SessionInfo.ErrorCorrected = true;
}

void TakeTrailer(const std::string& v, DropFileState&) {
    // An empty line keeps the TrailerLine already in the session.
    if (!v.empty()) SessionInfo.TrailerLine = v;
}

using S = SessionInfoRecord;
const DropLine SfDoorsTable[] = {
    Number(1, &S::UserRecord),       Text(2, &S::FullName),
    Text(3, &S::Password),           Text(4, &S::FirstName),
    Rule(5, TakeSpeed),              Number(6, &S::ComPort),
    Number(7, &S::MinutesAtEntry),   Number(8, &S::SfDoorsValue8),
    Text(9, &S::SfDoorsLine9),       Rule(10, TakeAnsi),
    Number(11, &S::SecurityLevel),   Number(12, &S::Uploads),
    Number(13, &S::Downloads),       Number(14, &S::TimeAllowed),
    Rule(15, TakeLogonSeconds),      Number(16, &S::SfDoorsValue16),
    Text(17, &S::SfDoorsLine17),     Text(18, &S::SfDoorsLine18),
    Text(19, &S::SfDoorsLine19),     Text(20, &S::SfDoorsLine20),
    Rule(21, TakeErrorCorrected),    Text(22, &S::SfDoorsLine22),
    Text(23, &S::SfDoorsLine23),     Number(24, &S::Node),
    Number(25, &S::SfDoorsValue25),  Number(26, &S::FilesToday),
    Number(27, &S::DownloadKLimit),  Number(28, &S::DownloadKToday),
    Number(29, &S::UploadK),         Number(30, &S::DownloadK),
    Text(31, &S::VoicePhone),        Text(32, &S::City),
    Rule(33, TakeTrailer),
};

constexpr TextDropFormat SfDoorsFormat{SfDoorsLocation, true, SfDoorsTable};

}  // namespace

DropFileResult ReadSfDoorsDat(DropFileState& state, DropFileKept& kept) {
    SessionInfoRecord& s = SessionInfo;
    s.DropFileKind = SfDoorsDatKind;
    s.LocalDisplay = true;
    s.LastCallDate = TodayMmDdYy();
    ApplyNoLogonTimeRule();
    s.TimesOn = 1;
    return ReadTextDropFile(SfDoorsFormat, s.DropFilePath, state, kept.lines);
}

DropFileResult WriteSfDoorsDat(const DropFileState&, const DropFileKept& kept) {
    const SessionInfoRecord& s = SessionInfo;
    // r[n] is line n as the host wrote it. The NumberLine calls need it to give back a figure too
    // large for its field, so each index has to match the line being written.
    const DropFileLines& r = kept.lines;
    using std::to_string;
    // The empty first element only fills index 0, which WriteDropFileLines skips; it makes the
    // position in this list equal to the line number.
    std::vector<std::string> lines = {
        "",
        NumberLine16(s.UserRecord, r[1]), s.FullName, s.Password, s.FirstName,
        s.ConnectSpeed == "LOCAL" ? "0" : s.ConnectSpeed,
        NumberLine16(s.ComPort, r[6]), to_string(s.MinutesLeft),
        NumberLine32(s.SfDoorsValue8, r[8]), s.SfDoorsLine9, s.SfDoorsLine10,
        NumberLine32(s.SecurityLevel, r[11]), NumberLine32(s.Uploads, r[12]),
        NumberLine32(s.Downloads, r[13]), NumberLine16(s.TimeAllowed, r[14]),
        NumberLine32(s.LogonSeconds, r[15]), NumberLine32(s.SfDoorsValue16, r[16]),
        s.SfDoorsLine17, s.SfDoorsLine18, s.SfDoorsLine19, s.SfDoorsLine20,
        s.ErrorCorrected ? "TRUE" : "FALSE",
        s.SfDoorsLine22, s.SfDoorsLine23, NumberLine16(s.Node, r[24]),
        NumberLine32(s.SfDoorsValue25, r[25]),
        NumberLine32(s.FilesToday, r[26]), NumberLine32(s.DownloadKLimit, r[27]),
        NumberLine32(s.DownloadKToday, r[28]), NumberLine32(s.UploadK, r[29]),
        NumberLine32(s.DownloadK, r[30]),
        s.VoicePhone, s.City,
    };
    if (!s.TrailerLine.empty()) lines.push_back(s.TrailerLine);
    return WriteDropFileLines(lines);
}
