#include <cstdio>

#include "dropfile_fixture.h"
#include "dropfiles/getsys.h"
#include "dropfiles/putsys.h"
#include "platform/clock.h"

namespace {

using GtUser = DropFileTest;

int NowMinute() {
    const ClockTime now = ClockNow();
    return now.hour * 60 + now.minute;
}

std::string HhMm(int minuteOfDay) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minuteOfDay / 60 % 24, minuteOfDay % 60);
    return text;
}

// Two blanks after the graphics word: the one right after p6 is passed over.
std::string Line(const std::string& first, const std::string& speeds, const std::string& logon) {
    return first + " JOHN SMITH X " + speeds + " ANSI  01-05-96 60 90 " + logon;
}

TEST_F(GtUser, TokensByTheirBlanks) {
    const int logon = (NowMinute() + 1440 - 5) % 1440;
    SessionInfo.DropFilePath = WriteFile("GTUSER.BBS", {"  " + Line("A", "38400,2400", HhMm(logon)) + "  "});
    ASSERT_TRUE(ReadGtUserBbs(state, kept).Ok());
    const SessionInfoRecord& s = SessionInfo;
    EXPECT_EQ(s.DropFileKind, 9);
    EXPECT_EQ(s.SecurityLevel, 52);
    EXPECT_EQ(s.FirstName, "JOHN");
    EXPECT_EQ(s.LastName, "SMITH");
    EXPECT_EQ(s.FullName, "JOHN SMITH");
    EXPECT_EQ(s.PortSpeed, "38400");
    EXPECT_EQ(s.ConnectSpeed, "2400");
    EXPECT_TRUE(s.ColorWanted);
    EXPECT_EQ(s.LastCallDate, "01-05-96");
    EXPECT_EQ(s.LogonTime, HhMm(logon));
    EXPECT_EQ(s.LogonMinute, logon);
    // The smaller of 60 and 90, less the 5 minutes since log-on (4 if the
    // minute turned meanwhile).
    EXPECT_GE(s.MinutesAtEntry, 54);
    EXPECT_LE(s.MinutesAtEntry, 55);
    EXPECT_TRUE(s.LocalDisplay);
    EXPECT_FALSE(state.LocalMode);
}

TEST_F(GtUser, SecurityLevelFromTheFirstCharacter) {
    const std::pair<std::string, int32_t> cases[] = {
        {"0", 62}, {"9", 53}, {"A", 52}, {"Z", 27}, {"a", 26}, {"z", 1}, {"#", 63}, {"\xE9", 63},
    };
    for (const auto& [first, level] : cases) {
        SessionInfo = SessionInfoRecord{};
        SessionInfo.DropFilePath = WriteFile("GTUSER.BBS", {Line(first, "2400", "12:00")});
        ASSERT_TRUE(ReadGtUserBbs(state, kept).Ok());
        EXPECT_EQ(SessionInfo.SecurityLevel, level) << first;
    }
}

TEST_F(GtUser, SpeedsAndNames) {
    struct Case {
        std::string line;
        std::string port, connect, lastName;
        bool localMode;
    };
    const Case cases[] = {
        {Line("A", "2400", "12:00"), "", "2400", "SMITH", 0},
        {Line("A", "LOCAL", "12:00"), "", "LOCAL", "SMITH", 1},
        {Line("A", "38400,LOCAL", "12:00"), "38400", "LOCAL", "SMITH", 1},
        {"A JOHN ; X 2400 NONE  01-05-96 60 90 12:00", "", "2400", " ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SessionInfo = SessionInfoRecord{};
        state = DropFileState{};
        SessionInfo.DropFilePath = WriteFile("GTUSER.BBS", {c.line});
        ASSERT_TRUE(ReadGtUserBbs(state, kept).Ok());
        EXPECT_EQ(SessionInfo.PortSpeed, c.port);
        EXPECT_EQ(SessionInfo.ConnectSpeed, c.connect);
        EXPECT_EQ(SessionInfo.LastName, c.lastName);
        EXPECT_EQ(SessionInfo.FullName, "JOHN " + c.lastName);
        EXPECT_EQ(state.LocalMode, c.localMode);
    }
    EXPECT_FALSE(SessionInfo.ColorWanted);
}

// A log-on "later" than now was yesterday: the minutes since then count
// across midnight, as the minutes used do, instead of adding a day.
TEST_F(GtUser, LogonBeforeMidnight) {
    const int logon = (NowMinute() + 2) % 1440;
    SessionInfo.DropFilePath = WriteFile("GTUSER.BBS", {Line("A", "2400", HhMm(logon))});
    ASSERT_TRUE(ReadGtUserBbs(state, kept).Ok());
    EXPECT_GE(SessionInfo.MinutesAtEntry, 60 - 1438);
    EXPECT_LE(SessionInfo.MinutesAtEntry, 60 - 1437);
}

// Lines without their blanks give empty tokens, never a read past the end.
TEST_F(GtUser, ShortLines) {
    for (const std::string line : {"", "A", "A JOHN", "A JOHN SMITH X 2400 ANSI", "       "}) {
        SCOPED_TRACE('"' + line + '"');
        SessionInfo = SessionInfoRecord{};
        SessionInfo.DropFilePath = WriteFile("GTUSER.BBS", {line});
        ASSERT_TRUE(ReadGtUserBbs(state, kept).Ok());
        EXPECT_EQ(SessionInfo.DropFileKind, 9);
        EXPECT_LT(SessionInfo.LogonMinute, 1440);
    }
}

TEST_F(GtUser, NothingIsWrittenBack) {
    const std::string line = Line("A", "2400", "12:00");
    SessionInfo.DropFilePath = WriteFile("GTUSER.BBS", {line});
    ASSERT_TRUE(ReadGtUserBbs(state, kept).Ok());
    SessionInfo.MinutesLeft = 1;
    EXPECT_EQ(WriteDropFile(state, kept), WriteBackResult::NothingToWrite);
    EXPECT_EQ(ReadBytes("GTUSER.BBS"), line + "\r\n");
}

}  // namespace
