#include "dropfiles/doorsys.h"
#include "dropfiles/getsys.h"
#include "dropfiles/textdrop.h"
#include "platform/text.h"

namespace {

constexpr int DoorSysLines = 52;
constexpr int16_t DoorSysLocation = 30;

// MM/DD/YY and MM/DD/YYYY both give MM-DD-YY.
std::string LastCallDateOf(const std::string& text) {
    // A host that leaves the line empty has no last call.
    if (text.empty()) return "01-01-80";
    auto part = [&](size_t from, size_t count) {
        return from < text.size() ? text.substr(from, count) : std::string();
    };
    const std::string lastTwo = text.size() <= 2 ? text : text.substr(text.size() - 2);
    return part(0, 2) + "-" + part(3, 2) + "-" + lastTwo;
}

void TakeLine(int n, const std::string& v, DropFileState& state) {
    SessionInfoRecord& s = SessionInfo;
    switch (n) {
    case 1: s.ComPortText = UpperCase(v) == "LOCAL" ? "COM0:" : v; break;
    case 2: s.BaudText = v; s.ConnectSpeed = v; ApplyPortRule(state); break;
    case 3: s.DataBits = NumberOf16(v); break;
    case 4: s.Node = NumberOf16(v); break;
    case 5: s.PortSpeed = v; break;
    case 6: s.LocalDisplay = YesFlag(v); break;
    case 7: s.PrinterOn = YesFlag(v); break;
    case 8: s.PageBellOn = YesFlag(v); break;
    case 9: s.CallerAlarmOn = YesFlag(v); break;
    case 10: s.FullName = v; break;
    case 11: s.City = v; break;
    case 12: s.VoicePhone = v; break;
    case 13: s.DataPhone = v; break;
    case 14: s.Password = v; break;
    case 15: s.SecurityLevel = NumberOf32(v); break;
    case 16: s.TimesOn = NumberOf16(v); break;
    case 17: s.LastCallDate = LastCallDateOf(v); break;
    case 18: s.SecondsLeftText = v; break;
    case 19: s.MinutesAtEntry = NumberOf16(v); break;
    case 20:
        s.GraphicsText = UpperCase(v);
        s.ColorWanted = (s.GraphicsText == "GR" || s.GraphicsText == "RIP") ? -1 : 0;
        break;
    case 21: s.PageLength = NumberOf16(v); break;
    case 22: s.ExpertMode = v; break;
    case 23: s.ConferenceList = v; break;
    case 24: s.Conference = v; break;
    case 25: s.ExpirationDate = v; break;
    case 26: s.UserRecord = NumberOf16(v); break;
    case 27: s.Protocol = v; break;
    case 28: s.Uploads = NumberOf32(v); break;
    case 29: s.Downloads = NumberOf32(v); break;
    case 30: s.DownloadKToday = NumberOf32(v); break;
    case 31: s.DownloadKLimit = NumberOf32(v); break;
    case 32: s.BirthDate = v; break;
    case 33: s.MainDirectory = v; break;
    case 34: s.GenDirectory = v; break;
    case 35: s.DoorSysSysopName = v; break;
    case 36: s.AliasName = v; break;
    case 37: s.EventTime = v; break;
    case 38: s.ErrorCorrected = v == "Y" ? 1 : 0; break;
    case 39: s.DoorSysLine39 = v; break;
    case 40: s.DoorSysLine40 = v; break;
    case 41: s.DefaultColor = NumberOf16(v); break;
    case 42: s.TimeCredits = NumberOf16(v); break;
    case 43: s.LastScanDate = v; break;
    case 44:
        s.LogonTime = v;
        if (v.empty()) ApplyNoLogonTimeRule(); else ApplyLogonTimeRule();
        break;
    case 45: s.LastCallTime = v; break;
    case 46: s.FilesLimit = NumberOf32(v); break;
    case 47: s.FilesToday = NumberOf32(v); break;
    case 48: s.UploadK = NumberOf32(v); break;
    case 49: s.DownloadK = NumberOf32(v); break;
    case 50: s.Comment = v; break;
    case 51: s.DoorsOpened = NumberOf16(v); break;
    case 52: s.MessagesLeft = NumberOf32(v); break;
    }
}

}  // namespace

DropFileResult ReadDoorSysAt(const std::string& path, DropFileState& state, DropFileKept& kept) {
    SessionInfo.DropFileKind = DoorSysKind;
    DropFileLines lines;
    const DropFileResult read = ReadDropFileLines(path, DoorSysLines, true, DoorSysLocation, lines);
    if (!read.Ok()) return read;
    for (int n = 1; n <= DoorSysLines; ++n) TakeLine(n, lines[n], state);
    kept.doorSys.valid = true;
    kept.doorSys.raw = lines.raw;
    kept.doorSys.atRead = SessionInfo;
    return read;
}

DropFileResult ReadDoorSys(DropFileState& state, DropFileKept& kept) {
    return ReadDoorSysAt(SessionInfo.DropFilePath, state, kept);
}
