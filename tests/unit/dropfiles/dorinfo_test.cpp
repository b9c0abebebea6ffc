#include "dropfile_fixture.h"
#include "dropfiles/getsys.h"
#include "dropfiles/putsys.h"

namespace {

using Dorinfo = DropFileTest;

std::vector<std::string> FullDorinfo() {
    return {
        "NIGHT OWL BBS", "SAM", "SYSOP", "COM1", "9600 BAUD,N,8,1", "0", "JOHN", "PUBLIC",
        "SPRINGFIELD, IL", "1", "10", "59", "-1",
    };
}

TEST_F(Dorinfo, FullFileFieldByField) {
    SessionInfo.DropFilePath = WriteFile("DORINFO2.DEF", FullDorinfo());
    ASSERT_TRUE(ReadDorinfoDef(state, kept).Ok());
    const SessionInfoRecord& s = SessionInfo;
    EXPECT_EQ(s.DropFileKind, 6);
    EXPECT_EQ(s.SystemName, "NIGHT OWL BBS");
    EXPECT_EQ(s.DorinfoSysopFirst, "SAM");
    EXPECT_EQ(s.DorinfoSysopLast, "SYSOP");
    EXPECT_EQ(s.ComPortText, "COM1");
    EXPECT_EQ(s.ComPort, 1);
    EXPECT_EQ(s.DorinfoSpeedText, "9600 BAUD,N,8,1");
    EXPECT_EQ(s.ConnectSpeed, "9600");
    EXPECT_EQ(s.PortSpeed, "9600");
    EXPECT_EQ(s.DoorSysLine40, "0");
    EXPECT_EQ(s.FirstName, "JOHN");
    EXPECT_EQ(s.LastName, "PUBLIC");
    EXPECT_EQ(s.FullName, "JOHN PUBLIC");
    EXPECT_EQ(s.City, "SPRINGFIELD, IL");
    EXPECT_EQ(s.GraphicsText, "1");
    EXPECT_TRUE(s.ColorWanted);
    EXPECT_EQ(s.SecurityLevel, 10);
    EXPECT_EQ(s.MinutesAtEntry, 59);
    EXPECT_EQ(s.TrailerLine, "-1");
    EXPECT_EQ(s.Node, 2);
    EXPECT_TRUE(s.LocalDisplay);
    EXPECT_EQ(s.TimesOn, 1);
    EXPECT_EQ(s.LastCallDate, "01-01-80");
    EXPECT_EQ(s.LogonTime.size(), 5u);
    EXPECT_FALSE(state.LocalMode);
}

TEST_F(Dorinfo, NodeFromTheFileName) {
    const std::pair<std::string, int16_t> cases[] = {
        {"DORINFO1.DEF", 1}, {"DORINFO9.DEF", 9}, {"DORINFO.DEF", 1},
        {"DORINFOA.DEF", 1}, {"DORINFO0.DEF", 1},
    };
    for (const auto& [name, node] : cases) {
        SessionInfo = SessionInfoRecord{};
        SessionInfo.DropFilePath = WriteFile(name, FullDorinfo());
        ASSERT_TRUE(ReadDorinfoDef(state, kept).Ok()) << name;
        EXPECT_EQ(SessionInfo.Node, node) << name;
    }
}

TEST_F(Dorinfo, SingleLines) {
    struct Case {
        int line;
        std::string text;
        std::string speed;
        int16_t comPort;
        bool colorWanted, localMode;
    };
    const Case cases[] = {
        {4, "COM0", "LOCAL", 0, 1, 1},
        {4, "COM16", "LOCAL", 0, 1, 1},
        {4, "COM15", "9600", 15, 1, 0},
        {5, "38400", "38400", 1, 1, 0},   // the speed alone, no "BAUD"
        {5, "", "", 1, 1, 0},
        {10, "  0", "9600", 1, 0, 0},
        {10, "", "9600", 1, 1, 0},         // an empty line counts as colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + " \"" + c.text + "\"");
        FreshWithLine("DORINFO1.DEF", FullDorinfo(), c.line, c.text);
        ASSERT_TRUE(ReadDorinfoDef(state, kept).Ok());
        EXPECT_EQ(SessionInfo.ConnectSpeed, c.speed);
        EXPECT_EQ(SessionInfo.PortSpeed, c.speed);
        EXPECT_EQ(SessionInfo.ComPort, c.comPort);
        EXPECT_EQ(SessionInfo.ColorWanted, c.colorWanted);
        EXPECT_EQ(state.LocalMode, c.localMode);
    }
}

// Level and minutes with their sign blank; the trailer only when there is one.
TEST_F(Dorinfo, RoundTrip) {
    for (bool trailer : {true, false}) {
        SCOPED_TRACE(trailer ? "13 lines" : "12 lines");
        SessionInfo = SessionInfoRecord{};
        std::vector<std::string> lines = FullDorinfo();
        lines[0] = "  NIGHT OWL BBS";
        if (!trailer) lines.pop_back();
        SessionInfo.DropFilePath = WriteFile("DORINFO1.DEF", lines, "\n", false);
        ASSERT_TRUE(ReadDorinfoDef(state, kept).Ok());
        SessionInfo.MinutesLeft = 45;
        SessionInfo.SecurityLevel = 11;
        ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);
        std::string expected =
            "NIGHT OWL BBS\r\nSAM\r\nSYSOP\r\nCOM1\r\n9600 BAUD,N,8,1\r\n0\r\nJOHN\r\n"
            "PUBLIC\r\nSPRINGFIELD, IL\r\n1\r\n 11\r\n 45\r\n";
        if (trailer) expected += "-1\r\n";
        EXPECT_EQ(ReadBytes("DORINFO1.DEF"), expected);
    }
}

TEST_F(Dorinfo, LocalSessionWritesCom0AndNegativeNumbers) {
    std::vector<std::string> lines = FullDorinfo();
    lines[3] = "COM0";
    lines[4] = "0 BAUD,N,8,1";
    SessionInfo.DropFilePath = WriteFile("DORINFO1.DEF", lines);
    ASSERT_TRUE(ReadDorinfoDef(state, kept).Ok());
    SessionInfo.SecurityLevel = -3;
    SessionInfo.MinutesLeft = 0;
    ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);
    const std::vector<std::string> got = ReadCrLfLines("DORINFO1.DEF");
    ASSERT_EQ(got.size(), 13u);
    EXPECT_EQ(got[3], "COM0");
    EXPECT_EQ(got[10], "-3");
    EXPECT_EQ(got[11], " 0");
}

}  // namespace
