/*
 * Turns DOOR.SYS into SessionInfo by walking a 52-row table in which plain rows copy or convert
 * one line into one field and rule rows run the small functions above it. ReadDoorSys supplies the
 * session's own path, while ReadDoorSysAt does the work for whichever path it is given. After a
 * good read the raw lines and a copy of the filled record go into kept.doorSys, where DoorSysText
 * later compares them with the session's values.
 */
#include "dropfiles/doorsys.h"
#include "dropfiles/getsys.h"
#include "dropfiles/line_table.h"
#include "dropfiles/textdrop.h"
#include "platform/text.h"

namespace {

constexpr int16_t DoorSysLocation = 30;

// MM/DD/YY and MM/DD/YYYY both give MM-DD-YY.
std::string LastCallDateOf(const std::string& text) {
    // A host that leaves the line empty has no last call.
    if (text.empty()) return "01-01-80";
    // The bounds test matters because substr throws when the start lies past the end; a short line
    // gives empty parts instead.
    auto part = [&](size_t from, size_t count) {
        return from < text.size() ? text.substr(from, count) : std::string();
    };
    // Taking the year from the end serves both lengths: 03/15/1995 gives 03, 15 and 95.
    const std::string lastTwo = text.size() <= 2 ? text : text.substr(text.size() - 2);
    return part(0, 2) + "-" + part(3, 2) + "-" + lastTwo;
}

void TakeComPort(const std::string& v, DropFileState&) {
    SessionInfo.ComPortText = UpperCase(v) == "LOCAL" ? "COM0:" : v;
}

void TakeBaud(const std::string& v, DropFileState& state) {
    SessionInfo.BaudText = v;
    SessionInfo.ConnectSpeed = v;
    ApplyPortRule(state);
}

void TakeLastCallDate(const std::string& v, DropFileState&) {
    SessionInfo.LastCallDate = LastCallDateOf(v);
}

void TakeGraphics(const std::string& v, DropFileState&) {
    SessionInfoRecord& s = SessionInfo;
    s.GraphicsText = UpperCase(v);
    s.ColorWanted = s.GraphicsText == "GR" || s.GraphicsText == "RIP";
}

void TakeLogonTime(const std::string& v, DropFileState&) {
    SessionInfo.LogonTime = v;
    if (v.empty()) ApplyNoLogonTimeRule();
    else ApplyLogonTimeRule();
}

using S = SessionInfoRecord;
const DropLine DoorSysTable[] = {
    Rule(1, TakeComPort),            Rule(2, TakeBaud),
    Number(3, &S::DataBits),         Number(4, &S::Node),
    Text(5, &S::PortSpeed),          Yes(6, &S::LocalDisplay),
    Yes(7, &S::PrinterOn),           Yes(8, &S::PageBellOn),
    Yes(9, &S::CallerAlarmOn),       Text(10, &S::FullName),
    Text(11, &S::City),              Text(12, &S::VoicePhone),
    Text(13, &S::DataPhone),         Text(14, &S::Password),
    Number(15, &S::SecurityLevel),   Number(16, &S::TimesOn),
    Rule(17, TakeLastCallDate),      Text(18, &S::SecondsLeftText),
    Number(19, &S::MinutesAtEntry),  Rule(20, TakeGraphics),
    Number(21, &S::PageLength),      Text(22, &S::ExpertMode),
    Text(23, &S::ConferenceList),    Text(24, &S::Conference),
    Text(25, &S::ExpirationDate),    Number(26, &S::UserRecord),
    Text(27, &S::Protocol),          Number(28, &S::Uploads),
    Number(29, &S::Downloads),       Number(30, &S::DownloadKToday),
    Number(31, &S::DownloadKLimit),  Text(32, &S::BirthDate),
    Text(33, &S::MainDirectory),     Text(34, &S::GenDirectory),
    Text(35, &S::DoorSysSysopName),  Text(36, &S::AliasName),
    Text(37, &S::EventTime),         Yes(38, &S::ErrorCorrected),
    Text(39, &S::DoorSysLine39),     Text(40, &S::DoorSysLine40),
    Number(41, &S::DefaultColor),    Number(42, &S::TimeCredits),
    Text(43, &S::LastScanDate),      Rule(44, TakeLogonTime),
    Text(45, &S::LastCallTime),      Number(46, &S::FilesLimit),
    Number(47, &S::FilesToday),      Number(48, &S::UploadK),
    Number(49, &S::DownloadK),       Text(50, &S::Comment),
    Number(51, &S::DoorsOpened),     Number(52, &S::MessagesLeft),
};

constexpr TextDropFormat DoorSysFormat{DoorSysLocation, true, DoorSysTable};

}  // namespace

DropFileResult ReadDoorSysAt(const std::string& path, DropFileState& state, DropFileKept& kept) {
    SessionInfo.DropFileKind = DoorSysKind;
    DropFileLines lines;
    const DropFileResult read = ReadTextDropFile(DoorSysFormat, path, state, lines);
    if (!read.Ok()) return read;
    kept.doorSys.valid = true;
    kept.doorSys.raw = lines.raw;
    // Copied after the rules have run, so converted values match on write-back: 01/02/1995 is held
    // as 01-02-95 in both records, and if untouched the raw line returns.
    kept.doorSys.atRead = SessionInfo;
    return read;
}

DropFileResult ReadDoorSys(DropFileState& state, DropFileKept& kept) {
    return ReadDoorSysAt(SessionInfo.DropFilePath, state, kept);
}
