/*
 * Checks that CALLINFO.BBS is read into the session record and written back line by line. The
 * tests start from one 36-line sample, write it to a file, put its path in
 * SessionInfo.DropFilePath and call the reader. Caller data lands in the shared SessionInfo, while
 * the local or remote decision lands in state. Writing back takes the same state and kept objects
 * the reader filled, so a read has to come before a write.
 */
#include "dropfile_fixture.h"
#include "dropfiles/getsys.h"
#include "dropfiles/putsys.h"

namespace {

using CallInfo = DropFileTest;

// The element at index i is line i + 1 of the file, and the tests below mix both ways of counting.
// The blanks around the city are there to show that fields are trimmed.
std::vector<std::string> FullCallInfo() {
    return {
        "JOHN Q PUBLIC", "0", "  SPRINGFIELD, IL  ", "110", "59", "COLOR", "SECRET99", "17",
        "12", "line ten", "21:45 on node 3", "1,2,3", "2", "2048", "100", "4294967295",
        "217-555-0100", "01/05/96 20:10", "Y", "Z", "02/14/96", "42", "24", "line 24", "5",
        "9", "line 27", "REMOTE", "COM2:", "04/01/70", "38400", "line 32", "MNP5",
        "line 34", "3", "line 36",
    };
}

TEST_F(CallInfo, FullFileFieldByField) {
    SessionInfo.DropFilePath = WriteFile("CALLINFO.BBS", FullCallInfo());
    ASSERT_TRUE(ReadCallInfoBbs(state, kept).Ok());
    const SessionInfoRecord& s = SessionInfo;
    EXPECT_EQ(s.DropFileKind, 4);
    EXPECT_EQ(s.FullName, "JOHN Q PUBLIC");
    EXPECT_EQ(s.ConnectSpeed, "2400");
    EXPECT_EQ(s.City, "SPRINGFIELD, IL");
    EXPECT_EQ(s.SecurityLevel, 110);
    EXPECT_EQ(s.MinutesAtEntry, 59);
    EXPECT_EQ(s.GraphicsText, "COLOR");
    EXPECT_TRUE(s.ColorWanted);
    EXPECT_EQ(s.Password, "SECRET99");
    EXPECT_EQ(s.UserRecord, 17);
    EXPECT_EQ(s.MinutesUsed, 12);
    EXPECT_EQ(s.CallInfoLine10, "line ten");
    EXPECT_EQ(s.CallInfoLine11, "21:45 on node 3");
    EXPECT_EQ(s.LogonTime, "21:45");
    EXPECT_EQ(s.LogonMinute, 21 * 60 + 45);
    EXPECT_EQ(s.ConferenceList, "1,2,3");
    EXPECT_EQ(s.FilesToday, 2);
    EXPECT_EQ(s.DownloadKLimit, 2048);
    EXPECT_EQ(s.DownloadKToday, 100);
    // 4294967295 does not fit a signed 32-bit field, so it stops at the maximum and does not wrap
    // to -1.
    EXPECT_EQ(s.CallInfoValue16, INT32_MAX);
    EXPECT_EQ(s.VoicePhone, "217-555-0100");
    EXPECT_EQ(s.LastCallDateText, "01/05/96 20:10");
    EXPECT_EQ(s.LastCallDate, "01-05-96");
    EXPECT_EQ(s.ExpertMode, "Y");
    EXPECT_EQ(s.Protocol, "Z");
    EXPECT_EQ(s.LastScanDate, "02/14/96");
    EXPECT_EQ(s.TimesOn, 42);
    EXPECT_EQ(s.PageLength, 24);
    EXPECT_EQ(s.Uploads, 5);
    EXPECT_EQ(s.Downloads, 9);
    EXPECT_EQ(s.CallInfoLine28, "REMOTE");
    EXPECT_EQ(s.ComPortText, "COM2:");
    EXPECT_EQ(s.ComPort, 2);
    EXPECT_EQ(s.BirthDate, "04/01/70");
    EXPECT_EQ(s.PortSpeed, "38400");
    EXPECT_EQ(s.ErrorCorrectionText, "MNP5");
    EXPECT_TRUE(s.ErrorCorrected);
    EXPECT_EQ(s.Node, 3);
    EXPECT_EQ(s.CallInfoLine36, "line 36");
    EXPECT_TRUE(s.LocalDisplay);
    EXPECT_FALSE(state.LocalMode);
}

TEST_F(CallInfo, SpeedsPortsAndNodes) {
    struct Case {
        int line;
        std::string text;
        std::string speed;
        bool localMode;
        int16_t node;
    };
    const Case cases[] = {
        {2, "1", "300", 0, 3},      {2, "4", "19200", 0, 3},
        {2, "5", "LOCAL", 1, 3},    {2, "6", "6", 0, 3},  // no code: kept, still remote
        {2, "14400", "14400", 0, 3},
        {28, "Local", "LOCAL", 1, 3},  // upper-cased comparison
        {29, "COM0", "LOCAL", 1, 3},   {29, "COM16:", "LOCAL", 1, 3},
        {35, "0", "2400", 0, 1},       {35, "", "2400", 0, 1},
        {35, "-4", "2400", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + " \"" + c.text + "\"");
        FreshWithLine("CALLINFO.BBS", FullCallInfo(), c.line, c.text);
        ASSERT_TRUE(ReadCallInfoBbs(state, kept).Ok());
        EXPECT_EQ(SessionInfo.ConnectSpeed, c.speed);
        EXPECT_EQ(state.LocalMode, c.localMode);
        EXPECT_EQ(SessionInfo.Node, c.node);
    }
}

TEST_F(CallInfo, ThirtyLinesGiveNodeOneAndNoPortSpeed) {
    std::vector<std::string> lines = FullCallInfo();
    lines.resize(30);
    SessionInfo.DropFilePath = WriteFile("CALLINFO.BBS", lines, "\n", false);
    ASSERT_TRUE(ReadCallInfoBbs(state, kept).Ok());
    EXPECT_EQ(SessionInfo.Node, 1);
    EXPECT_EQ(SessionInfo.PortSpeed, "");
    EXPECT_FALSE(SessionInfo.ErrorCorrected);
    EXPECT_EQ(SessionInfo.ComPort, 2);
}

// Read, spend minutes, raise the level, write: 36 lines, trimmed, with the
// host's "unlimited" figure as it wrote it.
TEST_F(CallInfo, RoundTrip) {
    SessionInfo.DropFilePath = WriteFile("CALLINFO.BBS", FullCallInfo(), "\n");
    ASSERT_TRUE(ReadCallInfoBbs(state, kept).Ok());
    SessionInfo.MinutesLeft = 45;
    SessionInfo.MinutesUsed = 20;
    SessionInfo.SecurityLevel = 111;
    ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);
    std::vector<std::string> expected = FullCallInfo();
    expected[2] = "SPRINGFIELD, IL";
    expected[3] = "111";
    expected[4] = "45";
    expected[8] = "20";
    std::string bytes;
    for (const std::string& line : expected) bytes += line + "\r\n";
    EXPECT_EQ(ReadBytes("CALLINFO.BBS"), bytes);
}

TEST_F(CallInfo, SpeedWithoutCodeIsWrittenAsItStands) {
    std::vector<std::string> lines = FullCallInfo();
    lines[1] = "14400";
    SessionInfo.DropFilePath = WriteFile("CALLINFO.BBS", lines);
    ASSERT_TRUE(ReadCallInfoBbs(state, kept).Ok());
    ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);
    const std::vector<std::string> got = ReadCrLfLines("CALLINFO.BBS");
    ASSERT_EQ(got.size(), 36u);
    EXPECT_EQ(got[1], "14400");
}

}  // namespace
