#include "dropfile_fixture.h"
#include "dropfiles/getsys.h"
#include "dropfiles/putsys.h"

namespace {

using DoorSysWrite = DropFileTest;

std::vector<std::string> FirstLines(size_t count) {
    std::vector<std::string> lines = FullDoorSys();
    lines.resize(count);
    return lines;
}

// Read, spend some minutes, write: the same lines with line 19 updated.
TEST_F(DoorSysWrite, RoundTripKeepsTheFormItWasReadIn) {
    for (size_t count : {32u, 33u, 52u}) {
        SCOPED_TRACE(std::to_string(count) + " lines");
        SessionInfo = SessionInfoRecord{};
        kept = DropFileKept{};
        const std::vector<std::string> lines = FirstLines(count);
        SessionInfo.DropFilePath = WriteFile("DOOR.SYS", lines);
        ReadDoorSys(state, kept);
        SessionInfo.MinutesLeft = 45;
        ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);

        std::vector<std::string> expected = lines;
        expected[18] = "45";
        EXPECT_EQ(ReadCrLfLines("DOOR.SYS"), expected);
    }
}

// The length goes by lines 33 and 34, not by how many lines the host wrote.
TEST_F(DoorSysWrite, EmptyDirectoryLinesEndTheFileEarly) {
    struct Case {
        std::string line33, line34;
        size_t written;
    };
    const Case cases[] = {{"", "", 32}, {"  ", "C:\\GEN", 32}, {"C:\\MAIN", "", 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.line33 + "\" \"" + c.line34 + "\"");
        SessionInfo = SessionInfoRecord{};
        kept = DropFileKept{};
        std::vector<std::string> lines = FullDoorSys();
        for (size_t i = 32; i < lines.size(); ++i) lines[i] = "";
        lines[32] = c.line33;
        lines[33] = c.line34;
        SessionInfo.DropFilePath = WriteFile("DOOR.SYS", lines);
        ReadDoorSys(state, kept);
        ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);
        EXPECT_EQ(ReadCrLfLines("DOOR.SYS").size(), c.written);
    }
}

TEST_F(DoorSysWrite, ChangedValuesAreWrittenFromTheRecord) {
    SessionInfo.DropFilePath = WriteFile("DOOR.SYS", FullDoorSys());
    ReadDoorSys(state, kept);
    SessionInfo.MinutesLeft = 0;
    SessionInfo.PrinterOn = true;      // F3
    SessionInfo.PageBellOn = false;      // F4
    SessionInfo.SecurityLevel = 111; // sysop raised it
    ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);
    const std::vector<std::string> got = ReadCrLfLines("DOOR.SYS");
    ASSERT_EQ(got.size(), 52u);
    EXPECT_EQ(got[6], "Y");
    EXPECT_EQ(got[7], "N");
    EXPECT_EQ(got[14], "111");
    EXPECT_EQ(got[18], "0");
}

TEST_F(DoorSysWrite, LocalLogOnGoesBackAsCom0) {
    std::vector<std::string> lines = FirstLines(32);
    lines[0] = "LOCAL";
    SessionInfo.DropFilePath = WriteFile("DOOR.SYS", lines);
    ReadDoorSys(state, kept);
    SessionInfo.MinutesLeft = 59;
    ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);
    const std::vector<std::string> got = ReadCrLfLines("DOOR.SYS");
    ASSERT_EQ(got.size(), 32u);
    EXPECT_EQ(got[0], "COM0:");
}

// The Linux host's short LF-only file comes back in CR LF, 32 lines, its
// "unlimited" values as it wrote them and the lines it left out from the
// record.
TEST_F(DoorSysWrite, ShortLinuxFileKeepsItsValues) {
    const std::vector<std::string> lines = {
        "COM1:", "115200", "8", "2", "115200", "Y", "N", "N", "N", "Jane Doe",
        "Lakeside", "555-0101", "555-0102", "hunter2", "4294967295", "5",
        "12/24/26", "4294967295", "4294967295", "GR"};
    WriteFile("door.sys", lines, "\n", false);
    SessionInfo.DropFilePath = (dir / "DOOR.SYS").string();
    ReadDoorSys(state, kept);
    SessionInfo.MinutesLeft = 32767;
    ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);
    std::vector<std::string> expected = lines;
    expected[18] = "32767";
    for (const char* value : {"0", "", "", "", "", "0", "", "0", "0", "0", "0", ""})
        expected.push_back(value);
    EXPECT_EQ(ReadCrLfLines("door.sys"), expected);
    EXPECT_FALSE(std::filesystem::exists(dir / "DOOR.SYS.NEW"));
}

// Lines 41-52 were never written: the record's values, the log-on time
// being the one taken at start-up.
TEST_F(DoorSysWrite, FortyLineFileGetsTheRestFromTheRecord) {
    const std::vector<std::string> lines = FirstLines(40);
    SessionInfo.DropFilePath = WriteFile("DOOR.SYS", lines);
    ReadDoorSys(state, kept);
    ASSERT_EQ(SessionInfo.LogonTime.size(), 5u);
    SessionInfo.MinutesLeft = 59;
    ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);
    std::vector<std::string> expected = lines;
    for (const std::string& value : {std::string("0"), std::string("0"), std::string(),
                                     SessionInfo.LogonTime, std::string(), std::string("0"),
                                     std::string("0"), std::string("0"), std::string("0"),
                                     std::string(), std::string("0"), std::string("0")})
        expected.push_back(value);
    EXPECT_EQ(ReadCrLfLines("DOOR.SYS"), expected);
}

TEST_F(DoorSysWrite, LinesPastFiftyTwoStay) {
    std::vector<std::string> lines = FullDoorSys();
    lines.push_back("host line 53");
    lines.push_back("host line 54");
    SessionInfo.DropFilePath = WriteFile("DOOR.SYS", lines);
    ReadDoorSys(state, kept);
    SessionInfo.MinutesLeft = 59;
    ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);
    EXPECT_EQ(ReadCrLfLines("DOOR.SYS"), lines);
}

// Without a file read first every line comes from the record.
TEST_F(DoorSysWrite, FromTheRecordAlone) {
    SessionInfo.DropFileKind = 3;
    SessionInfo.DropFilePath = (dir / "DOOR.SYS").string();
    SessionInfo.ComPortText = "COM1:";
    SessionInfo.LocalDisplay = true;
    SessionInfo.SecurityLevel = -5;
    SessionInfo.Conference = "  3";
    SessionInfo.MainDirectory = "M";
    SessionInfo.GenDirectory = "G";
    SessionInfo.ErrorCorrected = true;
    ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);
    const std::vector<std::string> got = ReadCrLfLines("DOOR.SYS");
    ASSERT_EQ(got.size(), 52u);
    EXPECT_EQ(got[0], "COM1:");
    EXPECT_EQ(got[2], "0");
    EXPECT_EQ(got[5], "Y");
    EXPECT_EQ(got[6], "N");
    EXPECT_EQ(got[14], "-5");
    EXPECT_EQ(got[23], "3");
    EXPECT_EQ(got[37], "Y");
}

// The writer alone on a record kept by hand: a value the session left goes
// back in the host's form, a changed one, lines 1 and 19, and the lines the
// host never wrote come from the record; a record not marked as read is
// passed over whole.
TEST_F(DoorSysWrite, HandMadeKeptRecordDecidesEachLine) {
    SessionInfo.ComPortText = "COM0:";
    SessionInfo.LastCallDate = "01-05-96";
    SessionInfo.TimesOn = 42;
    SessionInfo.SecurityLevel = 110;
    SessionInfo.MinutesLeft = 59;
    const std::vector<std::string> atRead = DoorSysLinesOf(SessionInfo);  // 1-based
    kept.doorSys.valid = true;
    kept.doorSys.atRead = SessionInfo;
    kept.doorSys.raw.assign(atRead.begin() + 1, atRead.begin() + 21);  // 20 lines
    kept.doorSys.raw[0] = "LOCAL";
    kept.doorSys.raw[14] = "0110";
    kept.doorSys.raw[15] = "0042";
    kept.doorSys.raw[16] = "01/05/1996";
    kept.doorSys.raw[18] = "9999";

    SessionInfo.SecurityLevel = 111;
    SessionInfo.MinutesLeft = 45;
    SessionInfo.PageLength = 24;  // line 21, which the host left out
    std::vector<std::string> expected = DoorSysLinesOf(SessionInfo);
    expected.erase(expected.begin());
    expected.resize(32);
    std::vector<std::string> fromRecord = expected;
    expected[15] = "0042";
    expected[16] = "01/05/1996";
    ASSERT_EQ(expected[14], "111");
    ASSERT_EQ(expected[18], "45");
    ASSERT_EQ(expected[20], "24");

    SessionInfo.DropFilePath = (dir / "DOOR.SYS").string();
    ASSERT_TRUE(WriteDoorSys(state, kept).Ok());
    EXPECT_EQ(ReadCrLfLines("DOOR.SYS"), expected);

    kept.doorSys.valid = false;
    ASSERT_TRUE(WriteDoorSys(state, kept).Ok());
    EXPECT_EQ(ReadCrLfLines("DOOR.SYS"), fromRecord);
}

// Kinds 1 and 2 need the PCBoard host's files: their own tests cover them.
TEST_F(DoorSysWrite, WriterChoiceByKind) {
    struct Case {
        int16_t kind;
        WriteBackResult result;
    };
    const Case cases[] = {
        {0, WriteBackResult::NoWriter},   {3, WriteBackResult::Written},
        {4, WriteBackResult::Written},    {5, WriteBackResult::NothingToWrite},
        {6, WriteBackResult::Written},    {7, WriteBackResult::Written},
        {8, WriteBackResult::Written},    {9, WriteBackResult::NothingToWrite},
        {10, WriteBackResult::Written},   {11, WriteBackResult::NothingToWrite},  // DOOR32.SYS
        {-1, WriteBackResult::NoWriter},  {32767, WriteBackResult::NoWriter},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir / "DROP.TXT");
        SessionInfo = SessionInfoRecord{};
        SessionInfo.DropFileKind = c.kind;
        SessionInfo.DropFilePath = (dir / "DROP.TXT").string();
        EXPECT_EQ(WriteDropFile(state, kept), c.result) << "kind " << c.kind;
        EXPECT_EQ(std::filesystem::exists(dir / "DROP.TXT"), c.result == WriteBackResult::Written)
            << "kind " << c.kind;
    }
}

TEST_F(DoorSysWrite, UserInfoLine16OnLogOff) {
    for (bool loggingOff : {false, true}) {
        SessionInfo = SessionInfoRecord{};
        SessionInfo.DropFileKind = 8;
        SessionInfo.UserInfoLine16 = "N";
        SessionInfo.LoggingOff = loggingOff;
        WriteDropFile(state, kept);
        EXPECT_EQ(SessionInfo.UserInfoLine16, loggingOff ? "Y" : "N");
    }
}

// Each truth value of DOOR.SYS: "Y" alone is true; a value the session
// left goes back in the host's own spelling, a changed one as Y or N.
TEST_F(DoorSysWrite, EachFlagReadAsBoolAndWrittenInTheHostsForm) {
    using S = SessionInfoRecord;
    struct Case {
        size_t line;
        bool S::*flag;
        const char* hostForm;
        bool read;
    };
    const Case cases[] = {
        {6, &S::LocalDisplay, "Y", true},    {6, &S::LocalDisplay, "y", false},
        {7, &S::PrinterOn, "Y", true},       {7, &S::PrinterOn, "", false},
        {8, &S::PageBellOn, "N", false},     {9, &S::CallerAlarmOn, "Y", true},
        {38, &S::ErrorCorrected, "Y", true}, {38, &S::ErrorCorrected, "no", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + " \"" + c.hostForm + "\"");
        for (bool toggled : {false, true}) {
            FreshWithLine("DOOR.SYS", FullDoorSys(), c.line, c.hostForm);
            ReadDoorSys(state, kept);
            EXPECT_EQ(SessionInfo.*c.flag, c.read);
            if (toggled) SessionInfo.*c.flag = !c.read;
            ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);
            const std::string back = ReadCrLfLines("DOOR.SYS")[c.line - 1];
            EXPECT_EQ(back, toggled ? (c.read ? "N" : "Y") : c.hostForm);
        }
    }
}

TEST_F(DoorSysWrite, FailureIsReported) {
    SessionInfo.DropFileKind = 3;
    SessionInfo.DropFilePath = (dir / "GONE" / "DOOR.SYS").string();
    EXPECT_EQ(WriteDropFile(state, kept), WriteBackResult::Failed);
    EXPECT_NE(LastWriteBackFailure().file.error, 0);
}

}  // namespace
