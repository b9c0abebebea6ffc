// SFDOORS.DAT (kind 7): 33 lines; the log-on time in seconds.
#include "dropfiles/getsys.h"
#include "dropfiles/putsys.h"
#include "dropfiles/session.h"
#include "dropfiles/textdrop.h"
#include "platform/text.h"

namespace {

constexpr int SfDoorsLines = 33;
constexpr int16_t SfDoorsLocation = 120;

// 9:05 is written 9:5.
std::string HoursAndMinutes(int32_t seconds) {
    return std::to_string(seconds / 3600) + ":" + std::to_string(seconds % 3600 / 60);
}

void TakeLine(int n, const std::string& v, DropFileState& state) {
    SessionInfoRecord& s = SessionInfo;
    switch (n) {
    case 1: s.UserRecord = NumberOf16(v); break;
    case 2: s.FullName = v; break;
    case 3: s.Password = v; break;
    case 4: s.FirstName = v; break;
    case 5: s.ConnectSpeed = NumberOf32(v) == 0 ? "LOCAL" : v; break;
    case 6: s.ComPort = NumberOf16(v); break;
    case 7: s.MinutesAtEntry = NumberOf16(v); break;
    case 8: s.SfDoorsValue8 = NumberOf32(v); break;
    case 9: s.SfDoorsLine9 = v; break;
    case 10:
        s.SfDoorsLine10 = v;
        if (UpperCase(v) == "TRUE") {
            state.AnsiEnabled = -1;
            s.ColorWanted = -1;
        }
        break;
    case 11: s.SecurityLevel = NumberOf32(v); break;
    case 12: s.Uploads = NumberOf32(v); break;
    case 13: s.Downloads = NumberOf32(v); break;
    case 14: s.TimeAllowed = NumberOf16(v); break;
    case 15:
        // LogonMinute stays the door's start, as set before the file was read.
        s.LogonSeconds = NumberOf32(v);
        s.LogonTime = HoursAndMinutes(s.LogonSeconds);
        break;
    case 16: s.SfDoorsValue16 = NumberOf32(v); break;
    case 17: s.SfDoorsLine17 = v; break;
    case 18: s.SfDoorsLine18 = v; break;
    case 19: s.SfDoorsLine19 = v; break;
    case 20: s.SfDoorsLine20 = v; break;
    case 21: if (UpperCase(v) == "TRUE") s.ErrorCorrected = 1; break;
    case 22: s.SfDoorsLine22 = v; break;
    case 23: s.SfDoorsLine23 = v; break;
    case 24: s.Node = NumberOf16(v); break;
    case 25: s.SfDoorsValue25 = NumberOf32(v); break;
    case 26: s.FilesToday = NumberOf32(v); break;
    case 27: s.DownloadKLimit = NumberOf32(v); break;
    case 28: s.DownloadKToday = NumberOf32(v); break;
    case 29: s.UploadK = NumberOf32(v); break;
    case 30: s.DownloadK = NumberOf32(v); break;
    case 31: s.VoicePhone = v; break;
    case 32: s.City = v; break;
    case 33: if (!v.empty()) s.TrailerLine = v; break;
    }
}

}  // namespace

DropFileResult ReadSfDoorsDat(DropFileState& state, DropFileKept& kept) {
    SessionInfoRecord& s = SessionInfo;
    s.DropFileKind = SfDoorsDatKind;
    s.LocalDisplay = -1;
    s.LastCallDate = TodayMmDdYy();
    ApplyNoLogonTimeRule();
    s.TimesOn = 1;
    const DropFileResult read =
        ReadDropFileLines(s.DropFilePath, SfDoorsLines, true, SfDoorsLocation, kept.lines);
    if (!read.Ok()) return read;
    for (int n = 1; n <= SfDoorsLines; ++n) TakeLine(n, kept.lines[n], state);
    return read;
}

DropFileResult WriteSfDoorsDat(const DropFileState&, const DropFileKept& kept) {
    const SessionInfoRecord& s = SessionInfo;
    const DropFileLines& r = kept.lines;
    using std::to_string;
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
        s.ErrorCorrected == 1 ? "TRUE" : "FALSE",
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
