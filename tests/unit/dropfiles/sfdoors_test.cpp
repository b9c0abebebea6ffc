#include <functional>
#include <regex>

#include "dropfile_fixture.h"
#include "dropfiles/getsys.h"
#include "dropfiles/putsys.h"
#include "platform/clock.h"

namespace {

using SfDoors = DropFileTest;

std::vector<std::string> FullSfDoors() {
    return {
        "17", "JOHN Q PUBLIC", "SECRET99", "JOHN", "2400", "2", "59", "1234", "line 9",
        "true", "110", "5", "9", "60", std::to_string(9 * 3600 + 10 * 60), "16", "line 17",
        "line 18", "line 19", "line 20", "TRUE", "line 22", "line 23", "3", "4294967295",
        "2", "2048", "100", "300", "400", "217-555-0100", "SPRINGFIELD, IL", "END",
    };
}

TEST_F(SfDoors, FullFileFieldByField) {
    SessionInfo.DropFilePath = WriteFile("SFDOORS.DAT", FullSfDoors());
    ASSERT_TRUE(ReadSfDoorsDat(state, kept).Ok());
    const SessionInfoRecord& s = SessionInfo;
    EXPECT_EQ(s.DropFileKind, 7);
    EXPECT_EQ(s.UserRecord, 17);
    EXPECT_EQ(s.FullName, "JOHN Q PUBLIC");
    EXPECT_EQ(s.Password, "SECRET99");
    EXPECT_EQ(s.FirstName, "JOHN");
    EXPECT_EQ(s.ConnectSpeed, "2400");
    EXPECT_EQ(s.ComPort, 2);
    EXPECT_EQ(s.MinutesAtEntry, 59);
    EXPECT_EQ(s.SfDoorsValue8, 1234);
    EXPECT_EQ(s.SfDoorsLine9, "line 9");
    EXPECT_EQ(s.SfDoorsLine10, "true");
    EXPECT_TRUE(state.AnsiEnabled);
    EXPECT_TRUE(s.ColorWanted);
    EXPECT_EQ(s.SecurityLevel, 110);
    EXPECT_EQ(s.Uploads, 5);
    EXPECT_EQ(s.Downloads, 9);
    EXPECT_EQ(s.TimeAllowed, 60);
    EXPECT_EQ(s.LogonSeconds, 33000);
    EXPECT_EQ(s.LogonTime, "9:10");
    EXPECT_EQ(s.SfDoorsValue16, 16);
    EXPECT_EQ(s.SfDoorsLine20, "line 20");
    EXPECT_TRUE(s.ErrorCorrected);
    EXPECT_EQ(s.SfDoorsLine23, "line 23");
    EXPECT_EQ(s.Node, 3);
    EXPECT_EQ(s.SfDoorsValue25, INT32_MAX);
    EXPECT_EQ(s.FilesToday, 2);
    EXPECT_EQ(s.DownloadKLimit, 2048);
    EXPECT_EQ(s.DownloadKToday, 100);
    EXPECT_EQ(s.UploadK, 300);
    EXPECT_EQ(s.DownloadK, 400);
    EXPECT_EQ(s.VoicePhone, "217-555-0100");
    EXPECT_EQ(s.City, "SPRINGFIELD, IL");
    EXPECT_EQ(s.TrailerLine, "END");
    EXPECT_TRUE(s.LocalDisplay);
    EXPECT_EQ(s.TimesOn, 1);
    EXPECT_TRUE(std::regex_match(s.LastCallDate, std::regex("[01][0-9]-[0-3][0-9]-[0-9][0-9]")))
        << s.LastCallDate;
    // The log-on minute is the door's start, not 9:10.
    const ClockTime now = ClockNow();
    const int nowMinute = now.hour * 60 + now.minute;
    EXPECT_LE((nowMinute - s.LogonMinute + 1440) % 1440, 1);
}

TEST_F(SfDoors, SingleLines) {
    struct Case {
        int line;
        std::string text;
        std::function<void(const SessionInfoRecord&, const DropFileState&)> check;
    };
    const Case cases[] = {
        {5, "0", [](auto& s, auto&) { EXPECT_EQ(s.ConnectSpeed, "LOCAL"); }},
        {5, "", [](auto& s, auto&) { EXPECT_EQ(s.ConnectSpeed, "LOCAL"); }},
        {5, "38400", [](auto& s, auto&) { EXPECT_EQ(s.ConnectSpeed, "38400"); }},
        {6, "20", [](auto& s, auto&) { EXPECT_EQ(s.ComPort, 20); }},  // no range check
        {10, "FALSE", [](auto& s, auto& st) { EXPECT_FALSE(st.AnsiEnabled); EXPECT_FALSE(s.ColorWanted); }},
        {15, std::to_string(9 * 3600 + 5 * 60 + 59), [](auto& s, auto&) { EXPECT_EQ(s.LogonTime, "9:5"); }},
        {15, "0", [](auto& s, auto&) { EXPECT_EQ(s.LogonTime, "0:0"); }},
        {21, "false", [](auto& s, auto&) { EXPECT_FALSE(s.ErrorCorrected); }},
        {33, "", [](auto& s, auto&) { EXPECT_EQ(s.TrailerLine, ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + " \"" + c.text + "\"");
        FreshWithLine("SFDOORS.DAT", FullSfDoors(), c.line, c.text);
        ASSERT_TRUE(ReadSfDoorsDat(state, kept).Ok());
        c.check(SessionInfo, state);
    }
}

TEST_F(SfDoors, RoundTrip) {
    std::vector<std::string> lines = FullSfDoors();
    lines[1] = "  JOHN Q PUBLIC  ";
    SessionInfo.DropFilePath = WriteFile("SFDOORS.DAT", lines, "\n");
    ASSERT_TRUE(ReadSfDoorsDat(state, kept).Ok());
    SessionInfo.MinutesLeft = 45;
    SessionInfo.SecurityLevel = 111;
    ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);
    std::vector<std::string> expected = FullSfDoors();
    expected[6] = "45";
    expected[10] = "111";
    std::string bytes;
    for (const std::string& line : expected) bytes += line + "\r\n";
    EXPECT_EQ(ReadBytes("SFDOORS.DAT"), bytes);
}

TEST_F(SfDoors, LocalSessionWithoutTrailer) {
    std::vector<std::string> lines = FullSfDoors();
    lines[4] = "0";
    lines[20] = "FALSE";
    lines.pop_back();
    SessionInfo.DropFilePath = WriteFile("SFDOORS.DAT", lines);
    ASSERT_TRUE(ReadSfDoorsDat(state, kept).Ok());
    ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);
    const std::vector<std::string> got = ReadCrLfLines("SFDOORS.DAT");
    ASSERT_EQ(got.size(), 32u);
    EXPECT_EQ(got[4], "0");
    EXPECT_EQ(got[20], "FALSE");
}

}  // namespace
