#include <cerrno>

#include "dropfiles/doorsys.h"
#include "dropfiles/putsys.h"
#include "dropfiles/textdrop.h"
#include "platform/files.h"

namespace {

constexpr int FullLines = 52;

std::string YesNo(bool flag) { return flag ? "Y" : "N"; }

// Line 1 turns LOCAL into COM0: and line 19 carries the minutes left, not
// what was read there: those two are always written from the record.
bool AlwaysFromRecord(int n) { return n == 1 || n == 19; }

}  // namespace

std::vector<std::string> DoorSysLinesOf(const SessionInfoRecord& s) {
    using std::to_string;
    return {
        "",
        s.ComPortText, s.BaudText, to_string(s.DataBits), to_string(s.Node), s.PortSpeed,
        YesNo(s.LocalDisplay), YesNo(s.PrinterOn), YesNo(s.PageBellOn), YesNo(s.CallerAlarmOn),
        s.FullName, s.City, s.VoicePhone, s.DataPhone, s.Password,
        to_string(s.SecurityLevel), to_string(s.TimesOn), s.LastCallDate, s.SecondsLeftText,
        to_string(s.MinutesLeft),
        s.GraphicsText, to_string(s.PageLength), s.ExpertMode, s.ConferenceList,
        LeftTrimmed(s.Conference),
        s.ExpirationDate, to_string(s.UserRecord), s.Protocol, to_string(s.Uploads),
        to_string(s.Downloads),
        to_string(s.DownloadKToday), to_string(s.DownloadKLimit), s.BirthDate,
        s.MainDirectory,
        s.GenDirectory, s.DoorSysSysopName, s.AliasName, s.EventTime,
        s.ErrorCorrected ? "Y" : "N",
        s.DoorSysLine39, s.DoorSysLine40, to_string(s.DefaultColor), to_string(s.TimeCredits),
        s.LastScanDate, s.LogonTime, s.LastCallTime,
        to_string(s.FilesLimit), to_string(s.FilesToday), to_string(s.UploadK),
        to_string(s.DownloadK), s.Comment, to_string(s.DoorsOpened), to_string(s.MessagesLeft),
    };
}

int DoorSysLineCount(const SessionInfoRecord& s) {
    if (s.MainDirectory.empty()) return 32;
    if (s.GenDirectory.empty()) return 33;
    return FullLines;
}

std::string DoorSysText(const DoorSysReadRecord& asRead) {
    const std::vector<std::string> now = DoorSysLinesOf(SessionInfo);
    const bool kept = asRead.valid;
    const std::vector<std::string> before = kept ? DoorSysLinesOf(asRead.atRead) : now;
    const std::vector<std::string>& raw = asRead.raw;
    const int count = DoorSysLineCount(SessionInfo);

    std::string text;
    for (int n = 1; n <= count; ++n) {
        // A value the session did not touch goes back as the host wrote it
        // (its own date form, 4294967295 for "unlimited", ...).
        // A line the host did not write at all gets the record's value.
        const bool hostWrote = n <= static_cast<int>(raw.size());
        const bool unchanged = kept && hostWrote && !AlwaysFromRecord(n) && now[n] == before[n];
        text += unchanged ? raw[n - 1] : now[n];
        text += "\r\n";
    }
    // Lines past 52 belong to the host: keep them.
    if (kept && count == FullLines) {
        for (size_t i = FullLines; i < raw.size(); ++i) text += raw[i] + "\r\n";
    }
    return text;
}

DropFileResult WriteDoorSys(const DropFileState&, const DropFileKept& kept) {
    const std::string& path = SessionInfo.DropFilePath;
    const std::string text = DoorSysText(kept.doorSys);
    const FileResult written = ReplaceFile({path, FileNameOf(path) + ".NEW", &text});
    return written ? DropFileDone() : DropFileFailed(written, 0);
}
