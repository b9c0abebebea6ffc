/*
 * Checks that DOOR.SYS is read into the shared SessionInfo record, from a complete file down to
 * short, damaged and missing ones. Each test writes a file in the fixture's directory, points
 * SessionInfo.DropFilePath at it and calls ReadDoorSys, which also sets the local flag in state.
 * Because both objects outlive a single read, loops that read several files reset them first. The
 * last test follows a failed open through to the error report.
 */
#include <functional>
#include <regex>

#include "dropfile_fixture.h"
#include "dropfiles/getsys.h"
#include "framework/session_internal.h"
#include "terminal/console_keys.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

using DoorSysRead = DropFileTest;

TEST_F(DoorSysRead, FullFileFieldByField) {
    SessionInfo.DropFilePath = WriteFile("DOOR.SYS", FullDoorSys());
    ReadDoorSys(state, kept);
    const SessionInfoRecord& s = SessionInfo;
    EXPECT_EQ(s.DropFileKind, 3);
    EXPECT_EQ(s.ComPortText, "COM2:");
    EXPECT_EQ(s.ComPort, 2);
    EXPECT_EQ(s.BaudText, "19200");
    EXPECT_EQ(s.ConnectSpeed, "19200");
    EXPECT_FALSE(state.LocalMode);
    EXPECT_EQ(s.DataBits, 8);
    EXPECT_EQ(s.Node, 3);
    EXPECT_EQ(s.PortSpeed, "38400");
    EXPECT_TRUE(s.LocalDisplay);
    EXPECT_FALSE(s.PrinterOn);
    EXPECT_TRUE(s.PageBellOn);
    EXPECT_FALSE(s.CallerAlarmOn);
    EXPECT_EQ(s.FullName, "JOHN Q PUBLIC");
    EXPECT_EQ(s.City, "SPRINGFIELD, IL");
    EXPECT_EQ(s.VoicePhone, "217-555-0100");
    EXPECT_EQ(s.DataPhone, "217-555-0199");
    EXPECT_EQ(s.Password, "SECRET99");
    EXPECT_EQ(s.SecurityLevel, 110);
    EXPECT_EQ(s.TimesOn, 42);
    EXPECT_EQ(s.LastCallDate, "01-05-96");
    EXPECT_EQ(s.SecondsLeftText, "3540");
    EXPECT_EQ(s.MinutesAtEntry, 59);
    EXPECT_EQ(s.GraphicsText, "GR");
    EXPECT_TRUE(s.ColorWanted);
    EXPECT_EQ(s.PageLength, 24);
    EXPECT_EQ(s.ExpertMode, "Y");
    EXPECT_EQ(s.ConferenceList, "1,2,3");
    EXPECT_EQ(s.Conference, "7");
    EXPECT_EQ(s.ExpirationDate, "12/31/99");
    EXPECT_EQ(s.UserRecord, 17);
    EXPECT_EQ(s.Protocol, "Z");
    EXPECT_EQ(s.Uploads, 5);
    EXPECT_EQ(s.Downloads, 9);
    EXPECT_EQ(s.DownloadKToday, 100);
    EXPECT_EQ(s.DownloadKLimit, 2048);
    EXPECT_EQ(s.BirthDate, "04/01/70");
    EXPECT_EQ(s.MainDirectory, "C:\\BBS\\MAIN\\");
    EXPECT_EQ(s.GenDirectory, "C:\\BBS\\GEN\\");
    EXPECT_EQ(s.DoorSysSysopName, "Pat Sysop");
    EXPECT_EQ(s.AliasName, "JQP");
    EXPECT_EQ(s.EventTime, "02:30");
    EXPECT_TRUE(s.ErrorCorrected);
    EXPECT_EQ(s.DoorSysLine39, "Y");
    EXPECT_EQ(s.DoorSysLine40, "N");
    EXPECT_EQ(s.DefaultColor, 7);
    EXPECT_EQ(s.TimeCredits, 15);
    EXPECT_EQ(s.LastScanDate, "02/14/96");
    EXPECT_EQ(s.LogonTime, "21:45");
    // Minutes since midnight: 21 * 60 + 45 = 1305.
    EXPECT_EQ(s.LogonMinute, 21 * 60 + 45);
    EXPECT_EQ(s.LastCallTime, "20:10");
    EXPECT_EQ(s.FilesLimit, 999);
    EXPECT_EQ(s.FilesToday, 2);
    EXPECT_EQ(s.UploadK, 300);
    EXPECT_EQ(s.DownloadK, 400);
    EXPECT_EQ(s.Comment, "a comment");
    EXPECT_EQ(s.DoorsOpened, 4);
    EXPECT_EQ(s.MessagesLeft, 12);
}

TEST_F(DoorSysRead, ConversionsOfSingleLines) {
    struct Case {
        int line;
        std::string text;
        // The checks are generic lambdas, so each case can test the fields its line affects and
        // still share one type.
        std::function<void(const SessionInfoRecord&)> check;
    };
    const Case cases[] = {
        {17, "01/05/96", [](auto& s) { EXPECT_EQ(s.LastCallDate, "01-05-96"); }},
        {17, "", [](auto& s) { EXPECT_EQ(s.LastCallDate, "01-01-80"); }},
        {17, "1", [](auto& s) { EXPECT_EQ(s.LastCallDate, "1--1"); }},
        {20, "RIP", [](auto& s) { EXPECT_TRUE(s.ColorWanted); }},
        {20, "NG", [](auto& s) { EXPECT_FALSE(s.ColorWanted); }},
        {20, "GRAPHICS", [](auto& s) { EXPECT_FALSE(s.ColorWanted); }},
        {6, "y", [](auto& s) { EXPECT_FALSE(s.LocalDisplay); }},
        {38, "N", [](auto& s) { EXPECT_FALSE(s.ErrorCorrected); }},
        {24, "   12  ", [](auto& s) { EXPECT_EQ(s.Conference, "12"); }},
        {44, "9:05", [](auto& s) { EXPECT_EQ(s.LogonMinute, 9 * 60 + 5); }},
        {44, "00:00", [](auto& s) { EXPECT_EQ(s.LogonMinute, 0); }},
        // No clock shows these: the minutes count from the door's start.
        {44, "99:99", [](auto& s) { EXPECT_EQ(s.LogonTime, "99:99"); EXPECT_LT(s.LogonMinute, 1440); }},
        {44, "23:60", [](auto& s) { EXPECT_LT(s.LogonMinute, 1440); EXPECT_NE(s.LogonMinute, 23 * 60 + 60); }},
        {26, "70000", [](auto& s) { EXPECT_EQ(s.UserRecord, 32767); }},
        {1, "COM15:", [](auto& s) { EXPECT_EQ(s.ComPort, 15); EXPECT_EQ(s.ConnectSpeed, "19200"); }},
        {1, "COM16:", [](auto& s) { EXPECT_EQ(s.ComPort, 0); EXPECT_EQ(s.ConnectSpeed, "LOCAL"); }},
        {1, "CO", [](auto& s) { EXPECT_EQ(s.ComPort, 0); EXPECT_EQ(s.ConnectSpeed, "LOCAL"); }},
    };
    for (const Case& c : cases) {
        FreshWithLine("DOOR.SYS", FullDoorSys(), c.line, c.text);
        ReadDoorSys(state, kept);
        SCOPED_TRACE("line " + std::to_string(c.line) + " \"" + c.text + "\"");
        // The check reads the global record, so it has to run after the reader and before the next
        // case replaces the file.
        c.check(SessionInfo);
    }
}

TEST_F(DoorSysRead, LocalLogOn) {
    for (const std::string first : {"LOCAL", "local", "COM0:"}) {
        // Without this reset, LocalMode and the fields from the previous round would still be set,
        // and a reader that failed to set them would pass unnoticed.
        SessionInfo = SessionInfoRecord{};
        state = DropFileState{};
        std::vector<std::string> lines = FullDoorSys();
        lines[0] = first;
        lines[1] = "0";
        SessionInfo.DropFilePath = WriteFile("DOOR.SYS", lines);
        ReadDoorSys(state, kept);
        // Each spelling of a local log-on is stored as the same port text.
        EXPECT_EQ(SessionInfo.ComPortText, "COM0:") << first;
        EXPECT_EQ(SessionInfo.ComPort, 0) << first;
        EXPECT_EQ(SessionInfo.ConnectSpeed, "LOCAL") << first;
        EXPECT_EQ(SessionInfo.BaudText, "0") << first;
        EXPECT_TRUE(state.LocalMode) << first;
    }
}

// A Linux host: LF line ends, only 20 lines, the last without an end,
// "unlimited" counters, and the file's real name in lower case while the
// configured path was upper-cased.
TEST_F(DoorSysRead, ShortLfOnlyFileFromLinuxHost) {
    const std::vector<std::string> lines = {
        "COM1:", "115200", "8", "2", "115200", "Y", "N", "N", "N", "Jane Doe",
        "Lakeside", "555-0101", "555-0102", "hunter2", "4294967295", "99999",
        "12/24/26", "4294967295", "4294967295", "GR"};
    WriteFile("door.sys", lines, "\n", false);
    SessionInfo.DropFilePath = (dir / "DOOR.SYS").string();
    ReadDoorSys(state, kept);
    const SessionInfoRecord& s = SessionInfo;
    EXPECT_EQ(s.ComPort, 1);
    EXPECT_EQ(s.ConnectSpeed, "115200");
    EXPECT_EQ(s.FullName, "Jane Doe");
    EXPECT_EQ(s.Password, "hunter2");
    // Numbers too large for their field stop at its maximum. The level is capped at 32 bits and
    // the call count of 99999 at 16 bits.
    EXPECT_EQ(s.SecurityLevel, INT32_MAX);
    EXPECT_EQ(s.TimesOn, INT16_MAX);
    EXPECT_EQ(s.SecondsLeftText, "4294967295");
    // 4294967295 / 60 is 71582788 minutes, still far above the 16-bit limit, so the cap must come
    // after the division.
    EXPECT_EQ(s.MinutesAtEntry, INT16_MAX);
    EXPECT_EQ(s.GraphicsText, "GR");
    // Lines the file does not have read as empty, numbers as 0.
    EXPECT_EQ(s.PageLength, 0);
    EXPECT_EQ(s.MainDirectory, "");
    EXPECT_EQ(s.AliasName, "");
    EXPECT_EQ(s.MessagesLeft, 0);
    // No log-on time: the door's start time, HH:MM.
    ASSERT_TRUE(std::regex_match(s.LogonTime, std::regex("[0-2][0-9]:[0-5][0-9]")));
    // The start time is not known in advance, so the minute is worked out again from the text the
    // reader stored; this checks that the two fields agree.
    EXPECT_EQ(s.LogonMinute, std::stoi(s.LogonTime.substr(0, 2)) * 60 +
                                 std::stoi(s.LogonTime.substr(3, 2)));
}

TEST_F(DoorSysRead, CrLfAndLfMixedReadAlike) {
    std::vector<std::string> lines = FullDoorSys();
    std::string text;
    // Lines at even indexes end in CR LF and those at odd indexes in LF, so the style changes at
    // each line. A reader that settled on one style from the first line would join lines or leave
    // a CR in a field.
    for (size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i % 2 ? "\n" : "\r\n");
    std::ofstream(dir / "DOOR.SYS", std::ios::binary) << text;
    SessionInfo.DropFilePath = (dir / "DOOR.SYS").string();
    ReadDoorSys(state, kept);
    EXPECT_EQ(SessionInfo.FullName, "JOHN Q PUBLIC");
    EXPECT_EQ(SessionInfo.MessagesLeft, 12);
}

// A lone CR must also end a line. Otherwise the whole file would read as a single line and every
// later field would be empty.
TEST_F(DoorSysRead, CrOnlyLineEndsReadAsLines) {
    SessionInfo.DropFilePath = WriteFile("DOOR.SYS", FullDoorSys(), "\r");
    ReadDoorSys(state, kept);
    EXPECT_EQ(SessionInfo.ComPort, 2);
    EXPECT_EQ(SessionInfo.ConnectSpeed, "19200");
    EXPECT_EQ(SessionInfo.FullName, "JOHN Q PUBLIC");
    EXPECT_EQ(SessionInfo.MessagesLeft, 12);
}

// Whatever the host left there, the reader ends with a record: junk gives
// empty and 0 fields, a huge line is one field, and no value stops it.
TEST_F(DoorSysRead, HostileFilesGiveARecord) {
    std::string junk;
    // 7919 is odd, so the products run through all 256 byte values before they repeat. The 4096
    // bytes hold each value 16 times, NUL, CR and LF among them, and are the same on every run.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919) % 256);
    const std::string tenMegabytes(10 << 20, '9');
    std::vector<std::string> hugeLine = FullDoorSys();
    // Index 9 is the caller's name and index 14 the security level, so the same ten megabytes are
    // tried once as text and once as a number.
    hugeLine[9] = tenMegabytes;
    hugeLine[14] = tenMegabytes;
    std::vector<std::string> negative = FullDoorSys();
    // The list holds line numbers counted from one, hence n - 1. The value lies below the 32-bit
    // minimum, so it tests the lower limit of the number fields.
    for (int n : {3, 4, 15, 16, 19, 21, 26, 28, 41, 51, 52}) negative[n - 1] = "-4294967295";
    struct Case {
        std::string name;
        std::string bytes;
    };
    auto joined = [](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        return text;
    };
    // The checks after the loop look at the record left by the last case, so a new case belongs
    // before "blank lines".
    const Case cases[] = {
        {"junk", junk},
        {"huge line", joined(hugeLine)},
        {"negative", joined(negative)},
        {"empty", ""},
        {"blank lines", std::string(200, '\n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionInfo = SessionInfoRecord{};
        state = DropFileState{};
        std::ofstream(dir / "DOOR.SYS", std::ios::binary) << c.bytes;
        SessionInfo.DropFilePath = (dir / "DOOR.SYS").string();
        ReadDoorSys(state, kept);
        EXPECT_EQ(SessionInfo.DropFileKind, 3);
        // The log-on time is filled even when the file has none, because the door's start time
        // takes its place.
        EXPECT_EQ(SessionInfo.LogonTime.empty(), false);
    }
    // The last case: every line empty, so a local session with 0 minutes.
    EXPECT_EQ(SessionInfo.ConnectSpeed, "LOCAL");
    EXPECT_EQ(SessionInfo.MinutesAtEntry, 0);
}

// ReadDoorSysAt takes its path as an argument. The record must go on naming the file the door was
// started with, even though the data came from the DOOR.SYS.
TEST_F(DoorSysRead, AtAnotherPathLeavesDropFilePath) {
    SessionInfo.DropFilePath = "/NOWHERE/USERINFO.DAT";
    ReadDoorSysAt(WriteFile("DOOR.SYS", FullDoorSys()), state, kept);
    EXPECT_EQ(SessionInfo.DropFilePath, "/NOWHERE/USERINFO.DAT");
    EXPECT_EQ(SessionInfo.FullName, "JOHN Q PUBLIC");
}

}  // namespace

namespace {

// Returns the bytes unchanged. A file that cannot be opened gives an empty string, so the caller's
// pattern check fails and shows an empty text.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// A missing DOOR.SYS ends the door in the error report with file not
// found (53) at the DOOR.SYS reader's location 30.
TEST_F(DoorSysRead, MissingFileEndsInErrorReport) {
    const std::string missing = (dir / "DOOR.SYS").string();
    // The block runs in a child process, because ending on a failure exits the program. The
    // child's change of directory, queued keys and changed record do not reach this process.
    // Changing into the fixture's directory first makes the report appear where the parent looks
    // for it.
    EXPECT_EXIT(
        {
            if (chdir(dir.c_str()) != 0) std::exit(99);
            ConsoleInjectKeys("xx");  // end both waits at once
            SessionInfo.DropFilePath = missing;
            const DropFileResult result = ReadDoorSys(state, kept);
            if (result.end != DropFileEnd::CannotOpen) std::exit(97);
            EndOnDropFileFailure(result);
        },
        [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) < 98; }, "");
    const std::string errors = ReadAll(dir / "VESTRA.ERR");
    // The pattern allows any number of blanks between the parts, so it depends on the two numbers
    // and not on how wide their columns are.
    EXPECT_TRUE(std::regex_search(errors, std::regex("ERROR # +53 +in Line +30 "))) << errors;
}

}  // namespace
