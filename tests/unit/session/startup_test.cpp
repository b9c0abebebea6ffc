/*
 * Runs the whole start of a session through OpenDoor and checks what it leaves in SessionInfo,
 * DoorState and the open configuration. Each test writes a configuration, and often a drop file,
 * into the scratch directory, opens the door and then reads the remaining lines as the door would.
 * Starts that must fail end the program, so they run in a child, and the parent examines the exit
 * code and VESTRA.ERR.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "dropfiles/session.h"
#include "framework/session_internal.h"
#include "framework/vestra.h"
#include "terminal/console_keys.h"
#include "scratch_session.h"

namespace {

class StartupTest : public ScratchSessionTest {
protected:
    void SetUp() override {
        ScratchSessionTest::SetUp();
        // The open configuration is kept outside the fixture, so it is closed before and after
        // each test; otherwise a test could go on reading the file of the one before.
        ConfigClose();
    }
    void TearDown() override {
        ConfigClose();
        ScratchSessionTest::TearDown();
    }

    // The words are taken by value because argv points into them: the copies are writable and last
    // until OpenDoor has returned.
    void Open(std::vector<std::string> words) {
        std::vector<char*> argv{const_cast<char*>("norvx")};
        for (std::string& w : words) argv.push_back(w.data());
        OpenDoor(static_cast<int>(argv.size()), argv.data());
    }
    // Reads on from where start-up stopped, so the result shows how many lines the framework took
    // for itself.
    std::vector<std::string> DoorItems() {
        std::vector<std::string> items;
        for (std::string line; ConfigReadLine(line);) items.push_back(line);
        return items;
    }
    // A DOOR.SYS of a local log-on: no line is opened.
    void WriteLocalDoorSys(const std::string& fullName) {
        std::vector<std::string> lines(52, "");
        lines[0] = "COM0:";
        lines[1] = "0";
        lines[9] = fullName;
        lines[13] = "SECRET";
        lines[14] = "10";
        lines[18] = "45";
        Write("DOOR.SYS", lines);
    }
};

TEST_F(StartupTest, DropFileSessionReadsTheFrameworkLinesAndLeavesTheRest) {
    WriteLocalDoorSys("Ann Other Person");
    // Blanks surround the values, and door.sys is in lower case although the file on disk is
    // DOOR.SYS. Start-up has to trim the lines and still find the file.
    Write("norvx.cfg", {"  " + (dir / "door.sys").string() + " ", "  Night Owl BBS  ",
                        " Sam ", " Sysop ", "MAIN", "ENGLISH"},
          "\n");
    // The configuration was written as norvx.cfg, so opening it must not depend on case.
    Open({"NORVX.CFG"});
    EXPECT_EQ(SessionInfo.DropFileKind, 3);
    EXPECT_EQ(DoorState.BbsName, "Night Owl BBS");
    EXPECT_EQ(SessionInfo.SysopName, "Sam Sysop");
    EXPECT_EQ(SessionInfo.FirstName, "Ann");
    EXPECT_TRUE(DoorState.LocalMode);
    EXPECT_FALSE(DoorState.CommandLineLocal);
    EXPECT_GE(DoorState.CursorRow, 1);
    EXPECT_LE(DoorState.CursorRow, 23);
    EXPECT_EQ(DoorItems(), (std::vector<std::string>{"MAIN", "ENGLISH"}));
}

// The first name is what stands before the first blank, so a name of one word gives none.
TEST_F(StartupTest, FullNameWithoutBlankLeavesFirstNameEmpty) {
    WriteLocalDoorSys("Zed");
    Write("norvx.cfg", {(dir / "DOOR.SYS").string(), "BBS", "A", "B"});
    Open({"norvx.cfg"});
    EXPECT_EQ(SessionInfo.FullName, "Zed");
    EXPECT_EQ(SessionInfo.FirstName, "");
}

TEST_F(StartupTest, CommandLineLocalModeFillsTheDefaultsAndReadsTheFileLater) {
    Write("norvx.cfg", {"C:\\BBS\\DOOR.SYS", "BBS", "A", "B", "MAIN", "ENGLISH"});
    Open({"norvx.cfg", "local"});
    EXPECT_TRUE(DoorState.CommandLineLocal);
    EXPECT_TRUE(DoorState.LocalMode);
    EXPECT_TRUE(DoorState.AnsiEnabled);
    // The defaults win over the configuration, whose second line says BBS.
    EXPECT_EQ(DoorState.BbsName, "Local");
    EXPECT_EQ(SessionInfo.FullName, "SysOp");
    EXPECT_EQ(SessionInfo.FirstName, "SysOp");
    EXPECT_EQ(SessionInfo.MinutesAtEntry, 999);
    EXPECT_EQ(SessionInfo.ConnectSpeed, "LOCAL");
    EXPECT_EQ(SessionInfo.PortSpeed, "LOCAL");
    EXPECT_TRUE(SessionInfo.LocalDisplay);
    // Date and time come from the clock, so only their lengths can be fixed.
    EXPECT_EQ(SessionInfo.LastCallDate.size(), 6u);
    EXPECT_EQ(SessionInfo.LogonTime.size(), 5u);
    EXPECT_EQ(SessionInfo.DropFileKind, 0);
    // The drop file named on line 1 is never read; the door's items are.
    EXPECT_EQ(DoorItems(), (std::vector<std::string>{"MAIN", "ENGLISH"}));
    DetectTerminal();
    EXPECT_TRUE(DoorState.AnsiEnabled);
}

// The door reads its language while the terminal answers; a local session
// has no query, and the work must still be done, once.
TEST_F(StartupTest, WorkMeanwhileRunsOnceWithoutAQuery) {
    Write("norvx.cfg", {"C:\\BBS\\DOOR.SYS", "BBS", "A", "B"});
    Open({"norvx.cfg", "local"});
    // Static, so the lambda can count without a capture. It is set to 0 below because its value
    // would survive a repeated run of the test.
    static int runs;
    runs = 0;
    DetectTerminal([] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(DoorState.AnsiEnabled);
}

TEST_F(StartupTest, LocalModePassesOverTheGtUserLinesToo) {
    Write("norvx.cfg", {"C:\\GT\\gtuser.bbs", "BBS", "A", "B", "2", "3", "MAIN"});
    ConfigOpenLater("norvx.cfg");
    EXPECT_EQ(DoorItems(), (std::vector<std::string>{"MAIN"}));
}

TEST_F(StartupTest, ConfigurationLinesAreWholeAndOfAnyLineEnd) {
    // One file mixes CR LF, CR and LF, and its last line has no end at all, yet still counts as a
    // line. The comma stays, because lines are not split into items here.
    std::ofstream(dir / "a.cfg", std::ios::binary) << "one, two\r\nthree\rfour\nlast";
    ConfigOpen("A.CFG");
    EXPECT_EQ(ConfigTakeLine(), "one, two");
    EXPECT_EQ(ConfigTakeLine(), "three");
    EXPECT_EQ(ConfigTakeLine(), "four");
    std::string line;
    EXPECT_TRUE(ConfigReadLine(line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(ConfigReadLine(line));
}

// The error ends the program, telling the host it failed: run in a child,
// which reads VESTRA.ERR back.
TEST_F(StartupTest, MissingConfigurationFileEndsWithError53InVestraErr) {
    // The key is injected inside the statement, so it is waiting in the child when the error
    // screen asks for one.
    EXPECT_EXIT({
        ConsoleInjectKeys(" ");  // ends the error screen's wait
        Open({"NOSUCH.CFG"});
    }, ::testing::ExitedWithCode(FailedSessionExitCode), "");
    const std::string text = Read("VESTRA.ERR");
    EXPECT_EQ(text.rfind("Vestra: ERROR #  53  in Line 0  ON ", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // Date and time have a fixed width, so comparing lengths with a sample line shows that exactly
    // one line was written without fixing the moment.
    EXPECT_EQ(text.size(), std::string("Vestra: ERROR #  53  in Line 0  ON 03-05-2026 AT 23:59:50\r\n").size());
}

// A FIFO under the configuration's name is refused, not waited on for ever,
// and the sysop reads why.
TEST_F(StartupTest, ConfigurationFifoEndsWithItsCause) {
    ASSERT_EQ(mkfifo((dir / "norvx.cfg").c_str(), 0600), 0);
    // The last argument is matched against what the child writes to standard error, which is where
    // the cause has to appear.
    EXPECT_EXIT({
        ConsoleInjectKeys(" ");
        Open({"norvx.cfg"});
    }, ::testing::ExitedWithCode(FailedSessionExitCode), "configuration file norvx.cfg: not a plain file");
}

TEST_F(StartupTest, ShortConfigurationFileIsInputPastEnd) {
    // The texts hold no line, one line and three lines, all fewer than the four the framework
    // takes.
    for (const char* text : {"", "DOOR.SYS", "DOOR.SYS\r\nBBS\r\nSam"}) {
        // The error file is appended to, so a line left by the previous text would satisfy the
        // search below even if this one wrote nothing.
        std::filesystem::remove(dir / "VESTRA.ERR");
        std::ofstream(dir / "norvx.cfg", std::ios::binary) << text;
        EXPECT_EXIT({
            ConsoleInjectKeys(" ");
            Open({"norvx.cfg"});
        }, ::testing::ExitedWithCode(FailedSessionExitCode), "");
        EXPECT_NE(Read("VESTRA.ERR").find("ERROR #  62  in Line 0 "), std::string::npos) << text;
    }
}

TEST_F(StartupTest, ErrorFileIsAppendedAndMissingDropFileSwitchesToLocal) {
    Write("VESTRA.ERR", {"earlier line"});
    // No DOOR.SYS is written, so the reader fails on the path given here.
    Write("norvx.cfg", {(dir / "DOOR.SYS").string(), "BBS", "A", "B"});
    EXPECT_EXIT({
        ConsoleInjectKeys("  ");  // the reader's wait, then the report's
        Open({"norvx.cfg"});
    }, ::testing::ExitedWithCode(FailedSessionExitCode), "");
    const std::string text = Read("VESTRA.ERR");
    // The earlier line has to stay in front, which shows that the file was extended and not
    // replaced.
    EXPECT_EQ(text.rfind("earlier line\r\nVestra: ERROR #  53  in Line 30  ON ", 0), 0u) << text;
}

TEST_F(StartupTest, PasswordNeverReachesTheErrorFile) {
    // The drop file is read before the error is raised, so the password is in the session when the
    // report is written.
    WriteLocalDoorSys("Ann Other");
    Write("norvx.cfg", {(dir / "DOOR.SYS").string(), "BBS", "A", "B"});
    EXPECT_EXIT({
        Open({"norvx.cfg"});
        ConsoleInjectKeys(" ");
        RaiseErrno(ENOSPC);
    }, ::testing::ExitedWithCode(FailedSessionExitCode), "");
    const std::string text = Read("VESTRA.ERR");
    // Checked before the password, since an empty or absent file would pass the search for SECRET
    // without proving anything.
    EXPECT_NE(text.find("ERROR #  61 "), std::string::npos);
    EXPECT_EQ(text.find("SECRET"), std::string::npos);
}

}  // namespace

namespace {

// What a reader sets in the framework's state reaches DoorState: ANSI from
// SFDOORS.DAT line 10 and TRIBBS.SYS line 6, and the local log-on.
TEST_F(StartupTest, ReaderStateReachesTheFramework) {
    std::vector<std::string> sfDoors(33, "");
    sfDoors[1] = "Ann Other";
    sfDoors[4] = "0";
    sfDoors[9] = "TRUE";
    std::vector<std::string> triBbs(18, "");
    triBbs[1] = "Ann Other";
    triBbs[5] = "Y";
    triBbs[12] = "0";
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"SFDOORS.DAT", sfDoors}, {"TRIBBS.SYS", triBbs}};
    for (const auto& [name, lines] : cases) {
        SCOPED_TRACE(name);
        // SetUp runs once per test and not per case. Without this reset, the ANSI flag and first
        // name from SFDOORS.DAT would make the TRIBBS.SYS case pass by themselves.
        SessionInfo = SessionInfoRecord{};
        DoorState = DoorStateRecord{};
        ConfigClose();
        Write(name, lines);
        Write("norvx.cfg", {(dir / name).string(), "BBS", "A", "B"});
        Open({"norvx.cfg"});
        EXPECT_TRUE(DoorState.AnsiEnabled);
        EXPECT_TRUE(DoorState.LocalMode);
        EXPECT_EQ(SessionInfo.FirstName, "Ann");
    }
}

}  // namespace
