/*
 * Checks what a closing session leaves behind: its exit code, the DOOR.SYS written back and the
 * line in VESTRA.ERR. The fixture fills the shared SessionInfo and DoorState, each test adjusts
 * them, and CloseDoor then runs in a child process. Changes the child makes in memory are lost, so
 * results are read from its exit code and from files in the scratch directory.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "dropfiles/session.h"
#include "framework/vestra.h"
#include "scratch_session.h"

namespace {

// CloseDoor ends the program: each case runs in a child, in a scratch
// directory, with a local session (no line, so no hang-up waits).
class CloseDoorTest : public ScratchSessionTest {
protected:
    void SetUp() override {
        // The base SetUp comes first because it resets both global records and would wipe the
        // values set below.
        ScratchSessionTest::SetUp();
        DoorState.LocalMode = true;
        SessionInfo.LocalDisplay = true;
        SessionInfo.FullName = "Ann Other";
        SessionInfo.FirstName = "Ann";
        SessionInfo.ComPortText = "COM0:";
        SessionInfo.DropFilePath = (dir / "DOOR.SYS").string();
    }
};

TEST_F(CloseDoorTest, ExitCodesByModeAndDropFileKind) {
    struct Case { int16_t kind; const char* mode; bool commandLineLocal; int exitCode; };
    // Only the mode's first letter counts, in either case: "Go" acts as G and gives 62.
    // Command-line local mode turns even G into 0.
    const Case cases[] = {
        {3, "Y", false, 0},  {3, "N", false, 0},  {3, "G", false, 62},
        {3, "g", false, 62}, {3, "Go", false, 62}, {5, "G", false, 62},
        {9, "G", false, 62}, {3, "G", true, 0},    {3, "", false, 0},
    };
    for (const Case& c : cases) {
        SessionInfo.DropFileKind = c.kind;
        DoorState.CommandLineLocal = c.commandLineLocal;
        EXPECT_EXIT(CloseDoor(c.mode), ::testing::ExitedWithCode(c.exitCode), "")
            << "kind " << c.kind << " mode \"" << c.mode << "\"";
    }
}

TEST_F(CloseDoorTest, DoorSysIsWrittenBackExceptInCommandLineLocalMode) {
    SessionInfo.DropFileKind = 3;
    SessionInfo.MinutesLeft = 37;
    // The local case runs first, while no DOOR.SYS exists yet; after the other case the file would
    // be there anyway.
    DoorState.CommandLineLocal = true;
    EXPECT_EXIT(CloseDoor("Y"), ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(Exists("DOOR.SYS"));
    DoorState.CommandLineLocal = false;
    EXPECT_EXIT(CloseDoor("Y"), ::testing::ExitedWithCode(0), "");
    EXPECT_NE(Read("DOOR.SYS").find("\r\n37\r\n"), std::string::npos);
}

TEST_F(CloseDoorTest, TrappedErrorIsRecordedInTheCloseDoorForm) {
    SessionInfo.DropFileKind = 5;
    // A cleared error leaves no file, which has to be checked before the second error is noted.
    NoteTrappedError(53, 0);
    ClearTrappedError();
    EXPECT_EXIT(CloseDoor("N"), ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(Exists("VESTRA.ERR"));
    NoteTrappedError(62, 14);
    EXPECT_EXIT(CloseDoor("N"), ::testing::ExitedWithCode(0), "");
    const std::string text = Read("VESTRA.ERR");
    // Only the start is compared, since the date and time vary.
    EXPECT_EQ(text.rfind("Vestra: ERROR #  62  AT LINE  14  ON ", 0), 0u) << text;
}

// CALLINFO.BBS hosts read 1 as log-off, not 62.
TEST_F(CloseDoorTest, CallInfoLogOffExitsWithOne) {
    SessionInfo.DropFileKind = 4;
    EXPECT_EXIT(CloseDoor("G"), ::testing::ExitedWithCode(1), "");
}

}  // namespace
