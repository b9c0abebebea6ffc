/*
 * Checks the write-back for kind 1 by comparing whole files byte for byte. A test usually reads
 * the host files first, which fills SessionInfo and the kept records, then changes session values
 * and calls WritePcboardSysAt with a fixed time. The writer puts the session into the kept
 * records, so bytes no field names survive, and writes the user file before PCBOARD.SYS. With
 * LoggingOff set it also adds to the caller log and leaves a reset PCBOARD.SYS. Failure cases rely
 * on that order to tell which files may have changed.
 */
#include "pcboard_fixture.h"
#include "dropfiles/getsys.h"
#include "dropfiles/pcboard_sys.h"
#include "dropfiles/pcboard_user.h"
#include "dropfiles/putsys.h"

#include <functional>

namespace {

using PcboardSysWrite = PcboardTest;

// A fixed time makes the caller-log line predictable: 12-31-26 (22:05), without the seconds.
const ClockTime Now{2026, 12, 31, 22, 5, 40};

// Record 2 takes bytes 400 to 799 of the user file; the neighbours on both sides must come through
// untouched.
std::string UserFileWith(const std::string& file, const Bytes& ours) {
    std::string expected = file;
    expected.replace(400, 400, ours.str());
    return expected;
}

// Read, let the session change what a session changes, write back: only
// those bytes move, in all three files.
TEST_F(PcboardSysWrite, SessionValuesGoBackIntoTheKeptRecords) {
    PcboardSysHost();
    const std::string userFile = Read("pcb/main/users");
    ASSERT_TRUE(ReadPcboardSys(state, kept).Ok());
    // MinutesLeft goes to offset 109, the field the reader takes MinutesAtEntry from, and
    // MinutesUsed to offset 54.
    SessionInfo.MinutesLeft = 40;
    SessionInfo.MinutesUsed = 20;
    SessionInfo.PrinterOn = true;        // F3
    SessionInfo.AfterCallAction = "N"; // ALT-N
    SessionInfo.SecurityLevel = 111;   // the sysop's key
    ASSERT_TRUE(WritePcboardSysAt(state, kept.pcboard, Now).Ok());

    // Four fields move: the printer flag at 2, the action at 8 and the two minute counts. In the
    // user record only the level byte at 107 does.
    EXPECT_EQ(Read("node1/PCBOARD.SYS"),
              HostPcboardSys().text(2, 2, "-1").text(8, 1, "N").i16(54, 20).i16(109, 40).str());
    EXPECT_EQ(Read("pcb/main/users"), UserFileWith(userFile, HostUserRecord().byte(107, 111)));
    // The log name is the base from PCBOARD.DAT plus the node number, here 3. A normal return must
    // not create it.
    EXPECT_FALSE(std::filesystem::exists(dir / "pcb/main/caller3"));
}

// A session that changes nothing gives back every byte as the host wrote
// it, its own forms of blanks and flags included.
TEST_F(PcboardSysWrite, UnchangedSessionKeepsTheHostsForms) {
    // These forms decode to ordinary values but are not what a plain encoder would produce: a 0
    // followed by NUL, a name with a leading blank, a date cut short. They survive only if a field
    // whose value did not change keeps its old bytes.
    Bytes sys = HostPcboardSys().text(2, 2, "0", '\0').byte(8, 0).text(84, 25, " JOHN Q PUBLIC", '\0');
    sys.text(11, 1, "y").text(80, 4, "  X", '\0');
    Bytes user = HostUserRecord().text(25, 24, "  SPRINGFIELD, IL", '\0').text(87, 6, "9603  ");
    user.text(101, 6, "", '\0').byte(98, 0);
    PcboardSysHost(sys);
    Write("pcb/main/users", UserFile(user));
    const std::string userFile = Read("pcb/main/users");
    ASSERT_TRUE(ReadPcboardSys(state, kept).Ok());
    // The same counts as the record holds, 55 at offset 109 and 5 at offset 54, so that these
    // fields count as unchanged.
    SessionInfo.MinutesLeft = 55;
    SessionInfo.MinutesUsed = 5;
    ASSERT_TRUE(WritePcboardSysAt(state, kept.pcboard, Now).Ok());
    EXPECT_EQ(Read("node1/PCBOARD.SYS"), sys.str());
    EXPECT_EQ(Read("pcb/main/users"), userFile);
}

TEST_F(PcboardSysWrite, BytesAfterThe128StayAsTheHostLeftThem) {
    for (bool loggingOff : {false, true}) {
        SCOPED_TRACE(loggingOff ? "logging off" : "back to the host");
        const std::string file = HostPcboardSys().str() + Bytes(16).pattern(0, 16, 9).str();
        PcboardSysHost();
        Write("node1/PCBOARD.SYS", file);
        SessionInfo = SessionInfoRecord{};
        // The reset above cleared the path that PcboardSysHost had set, and the reader needs it.
        SessionInfo.DropFilePath = Upper(Path("node1/PCBOARD.SYS"));
        ASSERT_TRUE(ReadPcboardSys(state, kept).Ok());
        SessionInfo.MinutesLeft = 55;
        SessionInfo.MinutesUsed = 5;
        SessionInfo.LoggingOff = loggingOff;
        ASSERT_TRUE(WritePcboardSysAt(state, kept.pcboard, Now).Ok());
        const std::string got = Read("node1/PCBOARD.SYS");
        ASSERT_EQ(got.size(), 144u);
        EXPECT_EQ(got.substr(128), file.substr(128));
        // Logging off replaces the first 128 bytes, so only a normal return can match the whole
        // file.
        if (!loggingOff) {
            EXPECT_EQ(got, file);
        }
    }
}

// "G": a fresh PCBOARD.SYS and the caller-log entry after what the log
// holds (its torn last record overwritten).
TEST_F(PcboardSysWrite, LoggingOffEmptiesPcboardSysAndLogsTheCall) {
    PcboardSysHost();
    // One whole 64-byte record and 36 bytes of a torn one. The entry must start at byte 64, not at
    // 100, or its records would no longer line up.
    const std::string before = std::string(64, 'a') + std::string(36, 'b');
    Write("pcb/main/caller3", before);
    ASSERT_TRUE(ReadPcboardSys(state, kept).Ok());
    SessionInfo.MinutesUsed = 7;
    SessionInfo.MinutesLeft = 48;
    SessionInfo.CallerAlarmOn = true;
    SessionInfo.AfterCallAction = "X";
    SessionInfo.LoggingOff = true;
    ASSERT_TRUE(WritePcboardSysAt(state, kept.pcboard, Now).Ok());

    // Nine characters of flags and action plus 119 blanks make 128. The alarm flag set above shows
    // as the second -1 in a row, and the X is kept.
    EXPECT_EQ(Read("node1/PCBOARD.SYS"), "-1 0-1-1X" + std::string(119, ' '));
    // A log record is 62 characters plus CR LF. The text must not be longer than 62, or the
    // unsigned subtraction wraps.
    auto line = [](const std::string& text) { return text + std::string(62 - text.size(), ' ') + "\r\n"; };
    EXPECT_EQ(Read("pcb/main/caller3"),
              std::string(64, 'a') + line("      Logged off from (Norvex)") +
                  line("      Minutes Used: 7") +
                  line("12-31-26 (22:05) (3) JOHN Q PUBLIC Off Normally") + std::string(62, '*') +
                  "\r\n");
    // The user file is updated first, as on a normal return.
    EXPECT_EQ(Read("pcb/main/users").substr(400, 400), HostUserRecord().str());
}

TEST_F(PcboardSysWrite, CallerLogNamesAndCutsLikeTheHost) {
    PcboardSysHost(HostPcboardSys().byte(111, 0));
    ASSERT_TRUE(ReadPcboardSys(state, kept).Ok());
    SessionInfo.FullName = "  " + std::string(70, 'Q') + "  ";
    SessionInfo.MinutesUsed = -2;
    SessionInfo.LoggingOff = true;
    ASSERT_TRUE(WritePcboardSysAt(state, kept.pcboard, Now).Ok());
    // Node 0: the base name alone, a new file under the name as written.
    const std::string log = Read("pcb/main/CALLER");
    // Four records of 64 bytes. The count has a sign position, blank for 7 in the test above and a
    // minus here. In the third record the date, time and node take 21 characters, so 41 of the 70
    // Qs fit and the closing words are cut off; the blanks around the name are gone.
    ASSERT_EQ(log.size(), 256u);
    EXPECT_EQ(log.substr(64, 64), "      Minutes Used:-2" + std::string(41, ' ') + "\r\n");
    EXPECT_EQ(log.substr(128, 64), "12-31-26 (22:05) (0) " + std::string(41, 'Q') + "\r\n");
}

// A value that does not fit stops the write-back there; what was
// written before stays written.
TEST_F(PcboardSysWrite, ValueThatDoesNotFitIsAnOverflow) {
    struct Case {
        const char* what;
        std::function<void(SessionInfoRecord&)> change;
        bool userFileWritten;
    };
    // Level and page length are single bytes, 0 to 255; uploads and downloads are signed 16-bit.
    // All four belong to the user record, so nothing is written. The allowance is stored in K, and
    // 40000 is over 32767, but it belongs to PCBOARD.SYS, whose turn comes after the user file.
    const Case cases[] = {
        {"level 256", [](SessionInfoRecord& s) { s.SecurityLevel = 256; }, false},
        {"level -1", [](SessionInfoRecord& s) { s.SecurityLevel = -1; }, false},
        {"page length 300", [](SessionInfoRecord& s) { s.PageLength = 300; }, false},
        {"uploads 32768", [](SessionInfoRecord& s) { s.Uploads = 32768; }, false},
        {"downloads -32769", [](SessionInfoRecord& s) { s.Downloads = -32769; }, false},
        {"40000 K", [](SessionInfoRecord& s) { s.DownloadBytesAllowed = 40000 * 1024; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionInfo = SessionInfoRecord{};
        PcboardSysHost();
        ASSERT_TRUE(ReadPcboardSys(state, kept).Ok());
        // A marker: the count at offset 108 of record 2 reads 43 if the user file was written and
        // 42 if not.
        SessionInfo.TimesOn = 43;
        c.change(SessionInfo);
        const DropFileResult r = WritePcboardSysAt(state, kept.pcboard, Now);
        EXPECT_EQ(r.end, DropFileEnd::Error);
        EXPECT_EQ(r.code, 6);
        EXPECT_EQ(ReadInt16(Read("pcb/main/users"), 400 + 108), c.userFileWritten ? 43 : 42);
        EXPECT_EQ(Read("node1/PCBOARD.SYS"), HostPcboardSys().str());
    }
}

TEST_F(PcboardSysWrite, FileThatCannotBeWrittenIsReported) {
    PcboardSysHost();
    ASSERT_TRUE(ReadPcboardSys(state, kept).Ok());
    // Removed after a good read, so the writer meets a missing file. It must report that and not
    // create one, under either spelling.
    std::filesystem::remove(dir / "pcb/main/users");
    DropFileResult r = WritePcboardSysAt(state, kept.pcboard, Now);
    EXPECT_EQ(r.end, DropFileEnd::Error);
    EXPECT_EQ(r.file.error, ENOENT);
    EXPECT_FALSE(std::filesystem::exists(dir / "pcb/main/users"));
    EXPECT_FALSE(std::filesystem::exists(dir / "pcb/main/USERS"));

    std::filesystem::create_directory(dir / "pcb/main/users");
    r = WritePcboardSysAt(state, kept.pcboard, Now);
    EXPECT_EQ(r.file.error, EISDIR);
}

// The writer alone on records kept by hand: it puts the session into them
// and writes them over whatever the files hold now.
TEST_F(PcboardSysWrite, HandMadeKeptRecordsAreWhatGoesBack) {
    PcboardSysHost();
    // The disk gets other bytes than the kept records, so the expected contents can only have come
    // from kept.
    Write("node1/PCBOARD.SYS", Bytes(128, '\0').str());
    Write("pcb/main/users", UserFile(Bytes(400).pattern(0, 400, 8)));
    const std::string userFile = Read("pcb/main/users");
    kept.pcboard.pcboardSys = HostPcboardSys().str();
    kept.pcboard.userRecord = HostUserRecord().str();
    // Decoding the kept records gives the session their own values; only the two minute counts set
    // below then differ.
    DecodePcboardSys(kept.pcboard.pcboardSys, 1, SessionInfo);
    DecodePcboardUser(kept.pcboard.userRecord, 1, SessionInfo);
    SessionInfo.UserRecord = 2;
    // ReadPcboardSys is not run here, so the path that PCBOARD.DAT would supply is set by hand.
    SessionInfo.UserFilePath = "C:\\PCB\\MAIN\\USERS";
    SessionInfo.MinutesLeft = 40;
    SessionInfo.MinutesUsed = 20;
    ASSERT_TRUE(WritePcboardSysAt(state, kept.pcboard, Now).Ok());
    EXPECT_EQ(Read("node1/PCBOARD.SYS"), HostPcboardSys().i16(54, 20).i16(109, 40).str());
    EXPECT_EQ(Read("pcb/main/users"), UserFileWith(userFile, HostUserRecord()));
}

// A record not kept (no read, or a part of it missing) is error 52; the
// user file, written first, is touched only when its record was kept.
TEST_F(PcboardSysWrite, MissingKeptRecordIsBadFileNumber) {
    PcboardSysHost();
    const std::string sysFile = Read("node1/PCBOARD.SYS"), userFile = Read("pcb/main/users");
    struct Case {
        const char* what;
        bool pcboardSys, userRecord;
    };
    for (const Case& c : {Case{"nothing", false, false}, Case{"no PCBOARD.SYS", false, true},
                          Case{"no user record", true, false}}) {
        SCOPED_TRACE(c.what);
        // A round that keeps the user record changes this file, so each round starts from the
        // original bytes.
        Write("pcb/main/users", userFile);
        kept = DropFileKept{};
        if (c.pcboardSys) kept.pcboard.pcboardSys = HostPcboardSys().str();
        if (c.userRecord) kept.pcboard.userRecord = HostUserRecord().str();
        SessionInfo.UserRecord = 2;
        SessionInfo.UserFilePath = "C:\\PCB\\MAIN\\USERS";
        const DropFileResult r = WritePcboardSysAt(state, kept.pcboard, Now);
        EXPECT_EQ(r.end, DropFileEnd::Error);
        EXPECT_EQ(r.code, 52);
        EXPECT_TRUE(Read("node1/PCBOARD.SYS") == sysFile);
        // The session was never filled from the host, so writing a kept user record must change
        // the file; without one it stays the same.
        EXPECT_EQ(Read("pcb/main/users") != userFile, c.userRecord);
    }
}

// Through the writer table, as CloseDoor calls it.
TEST_F(PcboardSysWrite, WriterTableRunsItForKindOne) {
    PcboardSysHost();
    ASSERT_TRUE(ReadPcboardSys(state, kept).Ok());
    SessionInfo.MinutesLeft = 12;
    // The kind that the reader stored in SessionInfo selects the writer, so the read has to come
    // first.
    ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);
    EXPECT_EQ(ReadInt16(Read("node1/PCBOARD.SYS"), 109), 12);
}

}  // namespace
