/*
 * Reads USERINFO.DAT together with the DOOR.SYS that must lie beside it, and writes back
 * USERINFO.DAT alone. Values in USERINFO.DAT win, and DOOR.SYS fills in what it lacks. The tests
 * write both files first, point DropFilePath at USERINFO.DAT, and then check the merged session,
 * the bytes written and the location code given when either file is missing.
 */
#include "dropfile_fixture.h"
#include "dropfiles/getsys.h"
#include "dropfiles/putsys.h"

namespace {

using UserInfo = DropFileTest;

// Nineteen lines, many of them naming their own position so that a mix-up shows at once. 70000 is
// too big for an int16_t and 4294967295 for an int32_t, which tests the holding at the limit.
std::vector<std::string> FullUserInfo() {
    return {
        "JANE DOE", "9600", "line 3", "line 4", "Y", "  20:15 x", "line 7", "59", "line 9",
        "10", "11", "line 12", "70000", "line 14", "JD", "N", "17", "4294967295", " 02/14/96",
    };
}

TEST_F(UserInfo, ReadsOverTheDoorSysBesideIt) {
    WriteFile("DOOR.SYS", FullDoorSys());
    SessionInfo.DropFilePath = WriteFile("USERINFO.DAT", FullUserInfo());
    ASSERT_TRUE(ReadUserInfoDat(state, kept).Ok());
    const SessionInfoRecord& s = SessionInfo;
    EXPECT_EQ(s.DropFileKind, 8);
    // Reading DOOR.SYS on the way must not leave the session pointing at that file.
    EXPECT_EQ(s.DropFilePath, (dir / "USERINFO.DAT").string());
    // From DOOR.SYS where USERINFO.DAT has nothing.
    EXPECT_EQ(s.City, "SPRINGFIELD, IL");
    EXPECT_EQ(s.ComPort, 2);
    EXPECT_EQ(s.Node, 3);
    EXPECT_EQ(s.SecurityLevel, 110);
    // From USERINFO.DAT.
    EXPECT_EQ(s.FullName, "JANE DOE");
    EXPECT_EQ(s.ConnectSpeed, "9600");
    EXPECT_EQ(s.CallInfoLine27, "line 3");
    EXPECT_EQ(s.DoorSysLine39, "line 4");
    EXPECT_TRUE(s.ErrorCorrected);
    // The leading blanks go but the rest of the line is kept. Its first five characters give the
    // log-on time, and 20:15 is minute 1215.
    EXPECT_EQ(s.CallInfoLine11, "20:15 x");
    EXPECT_EQ(s.LogonTime, "20:15");
    EXPECT_EQ(s.LogonMinute, 20 * 60 + 15);
    EXPECT_EQ(s.CallInfoLine10, "line 7");
    EXPECT_EQ(s.MinutesAtEntry, 59);
    EXPECT_EQ(s.UserInfoLine9, "line 9");
    EXPECT_EQ(s.UserInfoValue10, 10);
    EXPECT_EQ(s.UserInfoValue11, 11);
    EXPECT_EQ(s.UserInfoLine12, "line 12");
    EXPECT_EQ(s.UserInfoValue13, INT16_MAX);
    EXPECT_EQ(s.CallInfoLine36, "line 14");
    EXPECT_EQ(s.AliasName, "JD");
    EXPECT_EQ(s.UserInfoLine16, "N");
    EXPECT_EQ(s.UserInfoValue17, 17);
    EXPECT_EQ(s.UserInfoValue18, INT32_MAX);
    EXPECT_EQ(s.LastScanDate, "02/14/96");
}

// USERINFO.DAT comes back with the minutes, line 16 "Y" on a log-off, the
// held figures as the host wrote them; DOOR.SYS is left as it was.
TEST_F(UserInfo, RoundTripLeavesDoorSysAlone) {
    for (bool loggingOff : {false, true}) {
        SCOPED_TRACE(loggingOff ? "log-off" : "return");
        SessionInfo = SessionInfoRecord{};
        // Written with bare LF, so that even a rewrite with unchanged values would show as a
        // difference in the bytes.
        WriteFile("DOOR.SYS", FullDoorSys(), "\n");
        const std::string doorSysBefore = ReadBytes("DOOR.SYS");
        SessionInfo.DropFilePath = WriteFile("USERINFO.DAT", FullUserInfo());
        ASSERT_TRUE(ReadUserInfoDat(state, kept).Ok());
        SessionInfo.MinutesLeft = 45;
        // USERINFO.DAT has no line for the security level, so this change must appear in neither
        // file.
        SessionInfo.SecurityLevel = 111;
        SessionInfo.LoggingOff = loggingOff;
        ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);
        std::vector<std::string> expected = FullUserInfo();
        expected[5] = "20:15 x";
        expected[7] = "45";
        expected[15] = loggingOff ? "Y" : "N";
        expected[18] = "02/14/96";
        std::string bytes;
        for (const std::string& line : expected) bytes += line + "\r\n";
        EXPECT_EQ(ReadBytes("USERINFO.DAT"), bytes);
        EXPECT_EQ(ReadBytes("DOOR.SYS"), doorSysBefore);
    }
}

TEST_F(UserInfo, MissingFilesNameTheirReader) {
    SessionInfo.DropFilePath = WriteFile("USERINFO.DAT", FullUserInfo());
    DropFileResult result = ReadUserInfoDat(state, kept);
    EXPECT_EQ(result.end, DropFileEnd::CannotOpen);
    EXPECT_EQ(result.location, 30);  // the DOOR.SYS beside it
    // The missing file is swapped for the other one, so each location code has a single possible
    // cause: 30 for DOOR.SYS, 75 for USERINFO.DAT.
    std::filesystem::remove(dir / "USERINFO.DAT");
    WriteFile("DOOR.SYS", FullDoorSys());
    result = ReadUserInfoDat(state, kept);
    EXPECT_EQ(result.end, DropFileEnd::CannotOpen);
    EXPECT_EQ(result.location, 75);
    EXPECT_EQ(result.file.error, ENOENT);
}

}  // namespace
