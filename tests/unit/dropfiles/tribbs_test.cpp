/*
 * Reads TRIBBS.SYS into SessionInfo and the door state, then writes it back and compares the
 * lines. Most tests start from the same eighteen lines, set DropFilePath, run the reader and hand
 * the same kept record on to WriteDropFile. The last one skips the reader and fills the kept lines
 * itself. SessionInfo is shared, so a value set before the read shows whether the reader replaces
 * it or leaves it.
 */
#include "dropfile_fixture.h"
#include "dropfiles/getsys.h"
#include "dropfiles/putsys.h"

namespace {

using TriBbs = DropFileTest;

std::vector<std::string> FullTriBbs() {
    return {
        "17", "JOHN Q PUBLIC", "SECRET99", "110", " Y ", "Y", "59", "217-555-0100",
        " SPRINGFIELD, IL", "04/01/70", "3", "2", "2400", "38400", "line 15", "Y ",
        "NIGHT OWL BBS", " Pat Sysop ",
    };
}

TEST_F(TriBbs, FullFileFieldByField) {
    // Set before the read to prove that a sysop name of two words in the file replaces both
    // configured parts.
    SessionInfo.SysopFirstName = "Sam";
    SessionInfo.SysopLastName = "Config";
    SessionInfo.DropFilePath = WriteFile("TRIBBS.SYS", FullTriBbs());
    ASSERT_TRUE(ReadTriBbsSys(state, kept).Ok());
    const SessionInfoRecord& s = SessionInfo;
    EXPECT_EQ(s.DropFileKind, 10);
    EXPECT_EQ(s.UserRecord, 17);
    EXPECT_EQ(s.FullName, "JOHN Q PUBLIC");
    EXPECT_EQ(s.FirstName, "JOHN");
    EXPECT_EQ(s.Password, "SECRET99");
    EXPECT_EQ(s.SecurityLevel, 110);
    EXPECT_EQ(s.ExpertMode, "Y");
    EXPECT_TRUE(state.AnsiEnabled);
    EXPECT_FALSE(s.ColorWanted);  // this format leaves it alone
    EXPECT_EQ(s.MinutesAtEntry, 59);
    EXPECT_EQ(s.VoicePhone, "217-555-0100");
    EXPECT_EQ(s.City, " SPRINGFIELD, IL");  // not trimmed
    EXPECT_EQ(s.BirthDate, "04/01/70");
    EXPECT_EQ(s.Node, 3);
    EXPECT_EQ(s.ComPort, 2);
    EXPECT_EQ(s.ConnectSpeed, "2400");
    EXPECT_EQ(s.PortSpeed, "38400");
    EXPECT_EQ(s.TriBbsLine15, "line 15");
    EXPECT_TRUE(s.ErrorCorrected);
    EXPECT_EQ(s.SystemName, "NIGHT OWL BBS");
    EXPECT_EQ(s.SysopName, "Pat Sysop");
    EXPECT_EQ(s.SysopFirstName, "Pat");
    EXPECT_EQ(s.SysopLastName, "Sysop");
    // None of the eighteen lines holds the values from here on, yet the session must have them
    // after a read.
    EXPECT_TRUE(s.LocalDisplay);
    EXPECT_EQ(s.TimesOn, 1);
    EXPECT_EQ(s.LastCallDate, "01-01-80");
    EXPECT_EQ(s.LogonTime.size(), 5u);
}

TEST_F(TriBbs, LocalSpeedsAndOneWordNames) {
    std::vector<std::string> lines = FullTriBbs();
    // With one word there is nothing to split: the caller's first name stays empty, and further
    // down the sysop's configured names are kept.
    lines[1] = "JOHN";
    lines[5] = "n";
    // A speed of 0 reads as LOCAL, and the writer has to turn that back into 0 for the host.
    lines[12] = "0";
    lines[13] = "0";
    lines[17] = "Sysop";
    SessionInfo.SysopFirstName = "Sam";
    SessionInfo.SysopLastName = "Config";
    SessionInfo.DropFilePath = WriteFile("TRIBBS.SYS", lines);
    ASSERT_TRUE(ReadTriBbsSys(state, kept).Ok());
    const SessionInfoRecord& s = SessionInfo;
    EXPECT_EQ(s.FirstName, "");
    EXPECT_FALSE(state.AnsiEnabled);
    EXPECT_EQ(s.ConnectSpeed, "LOCAL");
    EXPECT_EQ(s.PortSpeed, "LOCAL");
    EXPECT_EQ(s.SysopName, "Sysop");
    EXPECT_EQ(s.SysopFirstName, "Sam");
    EXPECT_EQ(s.SysopLastName, "Config");
    ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);
    const std::vector<std::string> got = ReadCrLfLines("TRIBBS.SYS");
    ASSERT_EQ(got.size(), 18u);
    EXPECT_EQ(got[5], "N");
    EXPECT_EQ(got[12], "0");
    EXPECT_EQ(got[13], "0");
}

TEST_F(TriBbs, RoundTrip) {
    SessionInfo.DropFilePath = WriteFile("TRIBBS.SYS", FullTriBbs(), "\n");
    ASSERT_TRUE(ReadTriBbsSys(state, kept).Ok());
    SessionInfo.MinutesLeft = 45;
    SessionInfo.SecurityLevel = 111;
    ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);
    // Besides the two changed figures, the Y flags and the sysop's name come back trimmed, while
    // the city at index 8 keeps its leading blank. The input had bare LF, the output has CR LF.
    std::vector<std::string> expected = FullTriBbs();
    expected[3] = "111";
    expected[4] = "Y";
    expected[6] = "45";
    expected[15] = "Y";
    expected[17] = "Pat Sysop";
    std::string bytes;
    for (const std::string& line : expected) bytes += line + "\r\n";
    EXPECT_EQ(ReadBytes("TRIBBS.SYS"), bytes);
}

// The writer alone: the host's own figure for a value held at its field's
// limit comes from the lines kept by hand, not from any file.
TEST_F(TriBbs, WriterTakesTheHostsFigureFromTheKeptLines) {
    struct Case {
        const char* keptLine4;
        int32_t level;
        const char* written;
    };
    // 4294967295 does not fit an int32_t, so such a level is held at 2147483647. While the session
    // still has that limit, the kept text is written; a level of 100 no longer matches it and is
    // written as it is.
    const Case cases[] = {
        {"4294967295", INT32_MAX, "4294967295"},  // unlimited, untouched
        {"4294967295", 100, "100"},               // the sysop set a level
        {"", INT32_MAX, "2147483647"},            // nothing kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keptLine4);
        kept = DropFileKept{};
        // Kept lines are counted from 1, with entry 0 unused here: line[4] corresponds to got[3]
        // below, and eighteen lines need nineteen entries.
        kept.lines.line.assign(19, "");
        kept.lines.line[4] = c.keptLine4;
        SessionInfo.SecurityLevel = c.level;
        SessionInfo.DropFilePath = (dir / "TRIBBS.SYS").string();
        ASSERT_TRUE(WriteTriBbsSys(state, kept).Ok());
        const std::vector<std::string> got = ReadCrLfLines("TRIBBS.SYS");
        ASSERT_EQ(got.size(), 18u);
        EXPECT_EQ(got[3], c.written);
    }
}

}  // namespace
