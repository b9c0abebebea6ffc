/*
 * Checks the reader for drop-file kind 1 on host files that the fixture writes into a scratch
 * directory. A test lays the files down with PcboardSysHost, changes or removes one where its case
 * needs it, runs ReadPcboardSys and looks at the global SessionInfo, the kept raw records or the
 * returned result. PCBOARD.SYS leads to the rest: PCBOARD.DAT names the user file, and the record
 * number in PCBOARD.SYS picks the caller in it. PcboardSysHost also sets SessionInfo.DropFilePath,
 * so a loop must reset SessionInfo before that call, not after it.
 */
#include "pcboard_fixture.h"
#include "dropfiles/getsys.h"

#include <functional>

namespace {

using PcboardSysRead = PcboardTest;

// The expected values show what is converted and what stays text. Log-on time 21 * 60 + 30 gives
// minute 1290, and the last call date 960315 turns into 03-15-96, while the scan and expiration
// dates keep their yymmdd form. City and phones lose their padding, but the comment keeps its full
// 30 characters, 9 of text and 21 blanks. An allowance of 32767 K comes out as 33553408 bytes.
TEST_F(PcboardSysRead, FieldsOfAllThreeFiles) {
    PcboardSysHost();
    ASSERT_TRUE(ReadPcboardSys(state, kept).Ok());
    const SessionInfoRecord& s = SessionInfo;
    ExpectFields({
        {"DropFileKind", N(s.DropFileKind), "1"},
        {"LocalDisplay", N(s.LocalDisplay), "1"},
        {"PrinterOn", N(s.PrinterOn), "0"},
        {"PageBellOn", N(s.PageBellOn), "1"},
        {"CallerAlarmOn", N(s.CallerAlarmOn), "0"},
        {"AfterCallAction", s.AfterCallAction, " "},
        {"ErrorCorrected", N(s.ErrorCorrected), "1"},
        {"GraphicsText", s.GraphicsText, "Y"},
        {"ColorWanted", N(s.ColorWanted), "1"},
        {"NodeChatFlag", s.NodeChatFlag, "x"},
        {"PortSpeed", s.PortSpeed, "38400"},
        {"ConnectSpeed", s.ConnectSpeed, "14400"},
        {"UserRecord", N(s.UserRecord), "2"},
        {"FirstName", s.FirstName, "JOHN"},
        {"Password", s.Password, "SECRET"},
        {"LogonMinute", N(s.LogonMinute), "1290"},
        {"MinutesUsed", N(s.MinutesUsed), "5"},
        {"LogonTime", s.LogonTime, "21:30"},
        {"TimeAllowed", N(s.TimeAllowed), "60"},
        {"DownloadBytesAllowed", N(s.DownloadBytesAllowed), N(32767 * 1024)},
        {"Conference", s.Conference, "3"},
        {"LanguageExt", s.LanguageExt, ".SPA"},
        {"FullName", s.FullName, "JOHN Q PUBLIC"},
        {"MinutesAtEntry", N(s.MinutesAtEntry), "55"},
        {"Node", N(s.Node), "3"},
        {"ComPort", N(s.ComPort), "1"},
        {"PcbDatPath", s.PcbDatPath, Upper(Path("node1/PCBOARD.DAT"))},
        {"UserFilePath", s.UserFilePath, "C:\\PCB\\MAIN\\USERS"},
        {"CallerLogBase", s.CallerLogBase, "C:\\PCB\\MAIN\\CALLER"},
        {"City", s.City, "SPRINGFIELD, IL"},
        {"DataPhone", s.DataPhone, "217-555-0199"},
        {"VoicePhone", s.VoicePhone, "217-555-0100"},
        {"LastCallDate", s.LastCallDate, "03-15-96"},
        {"ExpertMode", s.ExpertMode, "Y"},
        {"Protocol", s.Protocol, "Z"},
        {"LastScanDate", s.LastScanDate, "960310"},
        {"SecurityLevel", N(s.SecurityLevel), "110"},
        {"TimesOn", N(s.TimesOn), "42"},
        {"PageLength", N(s.PageLength), "24"},
        {"Uploads", N(s.Uploads), "5"},
        {"Downloads", N(s.Downloads), "9"},
        {"Comment", s.Comment, "a comment" + std::string(21, ' ')},
        {"MinutesToday", N(s.MinutesToday), "30"},
        {"ExpirationDate", s.ExpirationDate, "991231"},
    });
    // The kept copies are the raw records, so the pattern bytes that no field names must be in
    // them too; the write-back starts from these.
    EXPECT_EQ(kept.pcboard.pcboardSys, HostPcboardSys().str());
    EXPECT_EQ(kept.pcboard.userRecord, HostUserRecord().str());
}

// The host's values that need a rule: its "Local" log-on, node 0, a
// kilobyte allowance of 40, NUL padding, a host that writes more than 128.
TEST_F(PcboardSysRead, HostVariants) {
    struct Case {
        const char* what;
        Bytes sys;
        const char* field;
        std::function<std::string()> got;
        std::string want;
    };
    // A reference to the global itself: the assignment that resets SessionInfo each round leaves
    // the lambdas below looking at the current values.
    const SessionInfoRecord& s = SessionInfo;
    const Case cases[] = {
        {"Local", HostPcboardSys().text(18, 5, "Local"), "ConnectSpeed", [&] { return s.ConnectSpeed; }, "LOCAL"},
        {"node 0", HostPcboardSys().byte(111, 0), "Node", [&] { return N(s.Node); }, "0"},
        {"40 K", HostPcboardSys().i16(63, 40), "DownloadBytesAllowed", [&] { return N(s.DownloadBytesAllowed); }, "40960"},
        {"NUL padding", HostPcboardSys().text(84, 25, "  JOHN Q PUBLIC", '\0'), "FullName", [&] { return s.FullName; }, "JOHN Q PUBLIC"},
        {"NUL after-call", HostPcboardSys().byte(8, 0), "AfterCallAction", [&] { return s.AfterCallAction; }, " "},
        {"no graphics", HostPcboardSys().text(11, 1, "y"), "GraphicsText", [&] { return s.GraphicsText + N(s.ColorWanted); }, "N0"},
        {"port digit", HostPcboardSys().text(125, 1, "7"), "ComPort", [&] { return N(s.ComPort); }, "7"},
        {"144 bytes", Bytes(144).text(0, 128, HostPcboardSys().str()), "FullName", [&] { return s.FullName; }, "JOHN Q PUBLIC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionInfo = SessionInfoRecord{};
        PcboardSysHost(c.sys);
        ASSERT_TRUE(ReadPcboardSys(state, kept).Ok());
        EXPECT_EQ(c.got(), c.want) << c.field;
        // The 144-byte host file, too, leaves just its first 128 bytes in the kept record.
        EXPECT_EQ(kept.pcboard.pcboardSys.size(), 128u);
    }
}

TEST_F(PcboardSysRead, AfterCallRuleOfPcboardDatLine78) {
    struct Case {
        const char* action;
        const char* line78;
        const char* want;
    };
    const Case cases[] = {{" ", "-1", "X"}, {"N", "-1", "N"}, {" ", "0", " "}, {" ", " -1 ", "X"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.action + "' with line 78 '" + c.line78 + "'");
        SessionInfo = SessionInfoRecord{};
        PcboardSysHost(HostPcboardSys().text(8, 1, c.action), c.line78);
        ASSERT_TRUE(ReadPcboardSys(state, kept).Ok());
        EXPECT_EQ(SessionInfo.AfterCallAction, c.want);
    }
}

// Minutes used count from the log-on minute: one no clock shows would
// make them negative, so the door's start stands in for it.
TEST_F(PcboardSysRead, LogonMinuteNoClockShows) {
    // 1439 is 23:59, the last minute of a day, and 1440 the first value past it. -1 is stored as
    // the bytes FF FF and has to be read back as a signed number.
    for (int minute : {0, 1439, 1440, -1, 32767}) {
        SCOPED_TRACE(minute);
        SessionInfo = SessionInfoRecord{};
        PcboardSysHost(HostPcboardSys().i16(52, minute));
        // The clock is taken on both sides of the read because the minute may turn over during it;
        // either one is then a right answer.
        const ClockTime before = ClockNow();
        ASSERT_TRUE(ReadPcboardSys(state, kept).Ok());
        const ClockTime after = ClockNow();
        if (minute >= 0 && minute < 1440) {
            EXPECT_EQ(SessionInfo.LogonMinute, minute);
        } else {
            EXPECT_TRUE(SessionInfo.LogonMinute == before.hour * 60 + before.minute ||
                        SessionInfo.LogonMinute == after.hour * 60 + after.minute);
        }
        EXPECT_EQ(SessionInfo.LogonTime, "21:30");  // the text stays as read
    }
}

TEST_F(PcboardSysRead, PcbdatNamesTheHostFileWhereverTheDropFileLies) {
    PcboardSysHost();
    WritePcboardDat("pcb/PCBOARD.DAT", "-1");
    std::filesystem::remove(dir / "node1/PCBOARD.DAT");
    setenv("PCBDAT", "C:\\PCB\\PCBOARD.DAT", 1);
    ASSERT_TRUE(ReadPcboardSys(state, kept).Ok());
    EXPECT_EQ(SessionInfo.PcbDatPath, "C:\\PCB\\PCBOARD.DAT");
    EXPECT_EQ(SessionInfo.AfterCallAction, "X");
    EXPECT_EQ(SessionInfo.City, "SPRINGFIELD, IL");
}

// A PCBOARD.DAT kept on Linux: LF line ends, exactly 119 lines, paths with
// blanks after them and in the host's own case.
TEST_F(PcboardSysRead, PcboardDatOfAnotherHand) {
    PcboardSysHost();
    std::string text;
    // 119 lines are enough; the failure cases below show 118 ending in error 62. The city checked
    // at the end proves that the user file was opened, though the path says Main\Users and the
    // disk has main/users.
    for (int n = 1; n <= 119; ++n) {
        text += n == 29 ? "c:\\pcb\\Main\\Users  " : n == 30 ? "C:\\PCB\\MAIN\\CALLER " : "x";
        text += "\n";
    }
    Write("node1/PCBOARD.DAT", text);
    ASSERT_TRUE(ReadPcboardSys(state, kept).Ok());
    EXPECT_EQ(SessionInfo.UserFilePath, "c:\\pcb\\Main\\Users");
    EXPECT_EQ(SessionInfo.CallerLogBase, "C:\\PCB\\MAIN\\CALLER");
    EXPECT_EQ(SessionInfo.City, "SPRINGFIELD, IL");
}

TEST_F(PcboardSysRead, EmptyConnectSpeedEndsTheProgramQuietly) {
    // Five NULs in place of the speed end in Quietly, not in an error.
    PcboardSysHost(HostPcboardSys().text(18, 5, "", '\0'));
    EXPECT_EQ(ReadPcboardSys(state, kept).end, DropFileEnd::Quietly);
}

// What each failure ends in: the error report's number and location.
TEST_F(PcboardSysRead, FailuresReachTheErrorReport) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        DropFileEnd end;
        int16_t code;
        int err;
    };
    auto user = [&](int number) { return HostPcboardSys().i16(23, number); };
    // Record 4 would start at byte 1200, the very end of three 400-byte records, so it gives 62.
    // Cutting the file to 799 bytes takes the last byte of record 2 and gives 62 as well. Numbers
    // 0 and -1 would put the offset before the start of the file and give 63. A file that is
    // missing leaves the code at 0 and carries its errno in file.error.
    const Case cases[] = {
        {"PCBOARD.SYS missing", [&] { std::filesystem::remove(dir / "node1/PCBOARD.SYS"); },
         DropFileEnd::CannotOpen, 0, ENOENT},
        {"PCBOARD.SYS of 127 bytes", [&] { Write("node1/PCBOARD.SYS", HostPcboardSys().str().substr(0, 127)); },
         DropFileEnd::Error, 62, 0},
        {"PCBOARD.DAT missing", [&] { std::filesystem::remove(dir / "node1/PCBOARD.DAT"); },
         DropFileEnd::Error, 0, ENOENT},
        {"PCBOARD.DAT of 118 lines", [&] { WritePcboardDat("node1/PCBOARD.DAT", "0", 118); },
         DropFileEnd::Error, 62, 0},
        {"user file missing", [&] { std::filesystem::remove(dir / "pcb/main/users"); },
         DropFileEnd::Error, 0, ENOENT},
        {"record past the end", [&] { Write("node1/PCBOARD.SYS", user(4).str()); }, DropFileEnd::Error, 62, 0},
        {"torn record", [&] { Write("pcb/main/users", UserFile(HostUserRecord()).substr(0, 799)); },
         DropFileEnd::Error, 62, 0},
        {"record 0", [&] { Write("node1/PCBOARD.SYS", user(0).str()); }, DropFileEnd::Error, 63, 0},
        {"record -1", [&] { Write("node1/PCBOARD.SYS", user(-1).str()); }, DropFileEnd::Error, 63, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionInfo = SessionInfoRecord{};
        PcboardSysHost();
        // Spoiling has to follow PcboardSysHost, which writes all three files anew and would undo
        // it.
        c.spoil();
        const DropFileResult r = ReadPcboardSys(state, kept);
        EXPECT_EQ(r.end, c.end);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.file.error, c.err);
        // The location is 50 whichever of the three files failed.
        EXPECT_EQ(r.location, 50);
    }
}

}  // namespace
