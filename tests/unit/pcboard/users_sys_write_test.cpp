#include "pcboard_fixture.h"
#include "dropfiles/getsys.h"
#include "dropfiles/putsys.h"

namespace {

using UsersSysWrite = PcboardTest;

const ClockTime Now{1996, 2, 14, 9, 7, 0};
constexpr int Feb14th1996 = 35108;
constexpr int Dec31st1999 = 36524;

// The USERS.SYS the writer must leave after a return with TimeAdjust -5
// (the sysop gave five minutes) and 30 minutes today.
Bytes UsersSysAfterReturn(int version, size_t size) {
    return HostUsersSys(version, size).byte(39, 1).text(134, 6, "09:07 ").i16(220, 25).i16(222, Dec31st1999);
}

// Both layouts, read and written back: the set fields move, every other
// byte stays, the NUL-padded alias included.
TEST_F(UsersSysWrite, RoundTripInTheLayoutItWasReadIn) {
    struct Case {
        int version;
        size_t size;
    };
    for (const Case& c : {Case{1400, 258}, Case{1500, 285}, Case{1500, 258}}) {
        SCOPED_TRACE(N(c.version) + "/" + N(c.size));
        SessionInfo = SessionInfoRecord{};
        UsersSysHost(HostUsersSys(c.version, c.size));
        const std::string userFile = Read("pcb/main/users");
        ASSERT_TRUE(ReadUsersSys(state, kept).Ok());
        SessionInfo.MinutesLeft = 40;
        SessionInfo.MinutesUsed = 12;
        state.TimeAdjust = -5;
        ASSERT_TRUE(WriteUsersSysAt(state, kept.pcboard, Now).Ok());

        EXPECT_EQ(Read("node1/USERS.SYS"), UsersSysAfterReturn(c.version, c.size).str());
        // PCBOARD.SYS as kind 2 writes it: no language, minutes used and left.
        EXPECT_EQ(Read("node1/PCBOARD.SYS"), HostPcboardSys().i16(54, 12).i16(109, 40).str());
        // The user file gets USERS.SYS's values; here they agree with it.
        EXPECT_EQ(Read("pcb/main/users"), userFile);
    }
}

TEST_F(UsersSysWrite, SessionChangesAndTheAlias) {
    UsersSysHost(HostUsersSys(1500, 285));
    ASSERT_TRUE(ReadUsersSys(state, kept).Ok());
    SessionInfo.SecurityLevel = 120;
    SessionInfo.AliasName = "HAWK";
    SessionInfo.Protocol = "X";
    ASSERT_TRUE(WriteUsersSysAt(state, kept.pcboard, Now).Ok());
    const std::string got = Read("node1/USERS.SYS");
    EXPECT_EQ(ReadInt16(got, 145), 120);
    EXPECT_EQ(got.substr(141, 1), "X");
    EXPECT_EQ(got.substr(259, 26), "HAWK" + std::string(22, ' '));
    EXPECT_EQ(uint8_t(Read("pcb/main/users")[400 + 107]), 120);
}

// "G": the minutes of this call count to today's, the day of the call is
// set, PCBOARD.SYS is emptied, and only a remote caller is logged.
TEST_F(UsersSysWrite, LoggingOff) {
    for (bool localMode : {false, true}) {
        SCOPED_TRACE(localMode ? "local log-on" : "remote caller");
        SessionInfo = SessionInfoRecord{};
        std::filesystem::remove(dir / "pcb/main/CALLER3");
        UsersSysHost(HostUsersSys(1500, 285));
        ASSERT_TRUE(ReadUsersSys(state, kept).Ok());
        SessionInfo.MinutesUsed = 12;
        SessionInfo.LoggingOff = true;
        state.TimeAdjust = -5;
        state.LocalMode = localMode;
        ASSERT_TRUE(WriteUsersSysAt(state, kept.pcboard, Now).Ok());

        EXPECT_EQ(Read("node1/USERS.SYS"),
                  UsersSysAfterReturn(1500, 285).i16(220, 25 + 12).i16(132, Feb14th1996).str());
        EXPECT_EQ(Read("node1/PCBOARD.SYS"), "-1 0-1 0 " + std::string(119, ' '));
        const bool logged = std::filesystem::exists(dir / "pcb/main/CALLER3");
        EXPECT_EQ(logged, localMode == 0);
        if (logged) {
            EXPECT_EQ(Read("pcb/main/CALLER3").substr(128, 64),
                      "02-14-96 (09:07) (3) JOHN Q PUBLIC Off Normally" + std::string(15, ' ') + "\r\n");
        }
    }
}

TEST_F(UsersSysWrite, ExpirationDayNumber) {
    struct Case {
        std::string stored;
        int want;
    };
    const Case cases[] = {{"991231", Dec31st1999}, {"960229", 35123}, {"000000", 0}, {"      ", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SessionInfo = SessionInfoRecord{};
        UsersSysHost(HostUsersSys(1400, 258));
        Write("pcb/main/users", UserFile(HostUserRecord().text(185, 6, c.stored)));
        ASSERT_TRUE(ReadUsersSys(state, kept).Ok());
        ASSERT_TRUE(WriteUsersSysAt(state, kept.pcboard, Now).Ok());
        EXPECT_EQ(ReadUint16(Read("node1/USERS.SYS"), 222), c.want);
    }
}

// The minutes of today overflow after the user file and PCBOARD.SYS are
// written: those stay written, USERS.SYS stays as it was.
TEST_F(UsersSysWrite, OverflowLeavesTheFilesWrittenSoFar) {
    UsersSysHost(HostUsersSys(1500, 285).i16(220, 32767));
    ASSERT_TRUE(ReadUsersSys(state, kept).Ok());
    SessionInfo.MinutesLeft = 3;
    SessionInfo.Uploads = 6;
    state.TimeAdjust = 1;
    const DropFileResult r = WriteUsersSysAt(state, kept.pcboard, Now);
    EXPECT_EQ(r.end, DropFileEnd::Error);
    EXPECT_EQ(r.code, 6);
    EXPECT_EQ(ReadInt16(Read("pcb/main/users"), 400 + 111), 6);
    EXPECT_EQ(ReadInt16(Read("node1/PCBOARD.SYS"), 109), 3);
    EXPECT_EQ(Read("node1/USERS.SYS"), HostUsersSys(1500, 285).i16(220, 32767).str());
}

// A level USERS.SYS carries but the user file's byte cannot.
TEST_F(UsersSysWrite, LevelAbove255FailsTheUserFile) {
    UsersSysHost(HostUsersSys(1500, 285).i16(145, 500));
    ASSERT_TRUE(ReadUsersSys(state, kept).Ok());
    EXPECT_EQ(WriteDropFile(state, kept), WriteBackResult::Failed);
    EXPECT_EQ(LastWriteBackFailure().code, 6);
}

}  // namespace
