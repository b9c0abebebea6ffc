// CALLINFO.BBS (kind 4): 36 lines, speeds as one-digit codes.
#include <algorithm>

#include "dropfiles/getsys.h"
#include "dropfiles/putsys.h"
#include "dropfiles/session.h"
#include "dropfiles/textdrop.h"
#include "platform/text.h"

namespace {

constexpr int CallInfoLines = 36;
constexpr int16_t CallInfoLocation = 20;

struct SpeedCode {
    const char* code;
    const char* speed;
};
const SpeedCode SpeedCodes[] = {
    {"0", "2400"}, {"1", "300"}, {"2", "1200"}, {"3", "9600"}, {"4", "19200"}, {"5", "LOCAL"},
};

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

void SetIfNotEmpty(std::string& field, const std::string& v) {
    if (!v.empty()) field = v;
}

void TakeLine(int n, const std::string& v, DropFileState& state) {
    SessionInfoRecord& s = SessionInfo;
    switch (n) {
    case 1: s.FullName = v; break;
    case 2:
        s.ConnectSpeed = SpeedOfCode(v);
        if (s.ConnectSpeed == "LOCAL") state.LocalMode = 1;
        break;
    case 3: s.City = v; break;
    case 4: s.SecurityLevel = NumberOf32(v); break;
    case 5: s.MinutesAtEntry = NumberOf16(v); break;
    case 6: s.GraphicsText = v; s.ColorWanted = v == "COLOR" ? -1 : 0; break;
    case 7: s.Password = v; break;
    case 8: s.UserRecord = NumberOf16(v); break;
    case 9: s.MinutesUsed = NumberOf16(v); break;
    case 10: s.CallInfoLine10 = v; break;
    case 11: s.CallInfoLine11 = v; TakeLogonTimeFrom(v); break;
    case 12: s.ConferenceList = v; break;
    case 13: s.FilesToday = NumberOf32(v); break;
    case 14: s.DownloadKLimit = NumberOf32(v); break;
    case 15: s.DownloadKToday = NumberOf32(v); break;
    case 16: s.CallInfoValue16 = NumberOf32(v); break;
    case 17: s.VoicePhone = v; break;
    case 18: {
        s.LastCallDateText = v;
        std::string date = v.substr(0, 8);
        std::replace(date.begin(), date.end(), '/', '-');
        s.LastCallDate = date;
        break;
    }
    case 19: s.ExpertMode = v; break;
    case 20: s.Protocol = v; break;
    case 21: s.LastScanDate = v; break;
    case 22: s.TimesOn = NumberOf16(v); break;
    case 23: s.PageLength = NumberOf16(v); break;
    case 24: s.CallInfoLine24 = v; break;
    case 25: s.Uploads = NumberOf32(v); break;
    case 26: s.Downloads = NumberOf32(v); break;
    case 27: s.CallInfoLine27 = v; break;
    case 28:
        s.CallInfoLine28 = v;
        if (UpperCase(v) == "LOCAL") {
            s.ConnectSpeed = "LOCAL";
            state.LocalMode = 1;
        }
        break;
    case 29: s.ComPortText = v; ApplyPortRule(state); break;
    case 30: s.BirthDate = v; break;
    case 31: SetIfNotEmpty(s.PortSpeed, v); break;
    case 32: SetIfNotEmpty(s.CallInfoLine32, v); break;
    case 33:
        SetIfNotEmpty(s.ErrorCorrectionText, v);
        if (v.find("MNP") != std::string::npos) s.ErrorCorrected = -1;
        break;
    case 34: SetIfNotEmpty(s.CallInfoLine34, v); break;
    case 35: s.Node = v.empty() ? 1 : std::max<int16_t>(NumberOf16(v), 1); break;
    case 36: SetIfNotEmpty(s.CallInfoLine36, v); break;
    }
}

}  // namespace

DropFileResult ReadCallInfoBbs(DropFileState& state, DropFileKept& kept) {
    SessionInfo.DropFileKind = CallInfoBbsKind;
    const DropFileResult read = ReadDropFileLines(SessionInfo.DropFilePath, CallInfoLines, true,
                                                  CallInfoLocation, kept.lines);
    if (!read.Ok()) return read;
    for (int n = 1; n <= CallInfoLines; ++n) TakeLine(n, kept.lines[n], state);
    SessionInfo.LocalDisplay = -1;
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
