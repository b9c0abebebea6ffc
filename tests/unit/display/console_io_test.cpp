// PollKey over a fake line and the local keyboard, the carrier-loss end,
// WaitSeconds and FileExists.
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include "display_fixture.h"
#include "platform/clock.h"
#include "terminal/console_keys.h"

// A dropped star still uses up its poll: "*a*" gives nothing, a, nothing, and the fourth poll
// finds the line empty.
TEST_F(DisplayTest, PollKeyInFossilModeDropsStars) {
    DoorState.FossilMode = true;
    line->input = "*a*";
    std::string keys;
    for (int i = 0; i < 4; ++i) {
        // Old contents show that PollKey empties KeyBuffer even when it has no key to deliver.
        KeyBuffer = "stale";
        PollKey();
        keys += "[" + KeyBuffer + "]";
    }
    EXPECT_EQ(keys, "[][a][][]");
}

// An escape byte with nothing behind it is delivered as a key by itself, not held back for the
// rest of a sequence.
TEST_F(DisplayTest, PollKeyInDirectModeKeepsStars) {
    line->input = std::string("*\x1b", 2);
    PollKey();
    EXPECT_EQ(KeyBuffer, "*");
    PollKey();
    EXPECT_EQ(KeyBuffer, "\x1b");
    PollKey();
    EXPECT_EQ(KeyBuffer, "");
}

// A terminal's answer to the ANSI query is never a key, whenever it comes;
// key sequences that only look alike still are.
TEST_F(DisplayTest, PollKeyNeverTakesACursorReport) {
    // A report has exactly two numbers, both present, and ends in R. A missing number, a third one
    // or another final letter makes it a key sequence, which arrives whole in one poll.
    const std::pair<std::string, std::string> table[] = {
        {"\x1b[12;40R", ""}, {"\x1b[1;1R", ""}, {"\x1b[125;132R", ""},
        {"\x1b[1;2R", ""},   // Shift-F3 of xterm, the same bytes: no key of the door
        {"\x1b[R", "\x1b[R"}, {"\x1b[12R", "\x1b[12R"}, {"\x1b[;5R", "\x1b[;5R"},
        {"\x1b[1;2;3R", "\x1b[1;2;3R"}, {"\x1b[A", "\x1b[A"}, {"\x1b[12;40H", "\x1b[12;40H"}};
    for (const auto& [bytes, key] : table) {
        SCOPED_TRACE(bytes.substr(1));
        // The x behind the sequence must come from the second poll, so neither leftover bytes nor
        // a swallowed key go unnoticed.
        line->input = bytes + "x";
        std::string keys;
        for (int i = 0; i < 2; ++i) {
            PollKey();
            keys += "[" + KeyBuffer + "]";
        }
        EXPECT_EQ(keys, "[" + key + "][x]");
    }
}

// The line has both a key and a lost carrier to offer; looking at either would change the result
// or end the session. An extended key arrives as two bytes, NUL and its scan code, so the strings
// are given explicit lengths.
TEST_F(DisplayTest, PollKeyInLocalModeNeverTouchesTheLine) {
    DoorState.LocalMode = true;
    line->input = "r";
    line->carrierLost = true;
    ConsoleInjectKeys(std::string("x\0\x48", 3));
    PollKey();
    EXPECT_EQ(KeyBuffer, "x");
    PollKey();
    EXPECT_EQ(KeyBuffer, std::string("\0\x48", 2));
    PollKey();
    EXPECT_EQ(KeyBuffer, "");
    EXPECT_EQ(line->calls, 0);
}

namespace {

// The death-test child reports what the sysop's page shows as it ends.
// A local session's end adds only its own lines below, and writes no drop file.
void ReportPageAtExit() {
    DoorState.CommandLineLocal = true;
    // An exit handler sees the page after the session's end has drawn on it. Column 20 is the C of
    // "Carrier" and column 37 the L of "Loading", one cell from each colour of the message.
    std::atexit([] {
        std::fprintf(stderr, "row10=[%s] attr=%02X,%02X\n", PageText(10, 1, 80).c_str(),
                     ScreenGetCell(10, 20).attr, ScreenGetCell(10, 37).attr);
    });
}

// Accepts whatever exit code the session ends with, but not death by a signal.
bool Exited(int status) { return WIFEXITED(status); }

}  // namespace

using DisplayDeathTest = DisplayTest;

TEST_F(DisplayDeathTest, CarrierLossShowsItsScreenAndEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DoorState.BbsName = "Test BBS";
    line->carrierLost = true;
    EXPECT_EXIT(
        {
            ReportPageAtExit();
            PollKey();
        },
        Exited,
        "row10=\\[ {19}Carrier lost \\.\\.\\. Loading Test BBS {28}\\] attr=0C,0B");
}

TEST_F(DisplayDeathTest, CarrierLossWithoutLocalDisplayShowsNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SessionInfo.LocalDisplay = false;
    line->carrierLost = true;
    EXPECT_EXIT(
        {
            ReportPageAtExit();
            PollKey();
        },
        Exited, "row10=\\[ {80}\\] attr=07");
}

// SetUp leaves the carrier watch off, so it is switched on here. carrierLost stays false: the loss
// is learnt from the event raised inside SendText, and ShowText must not return, or the death test
// fails.
TEST_F(DisplayDeathTest, CarrierDropDuringASendEndsTheSession) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SerialCarrierWatch(true);
    line->dropOnSend = true;
    EXPECT_EXIT(
        {
            ReportPageAtExit();
            ShowText("long text", 7, 0, 0, 0, 1, 1, 0, 0, 0, 0);
            std::fprintf(stderr, "still running\n");
        },
        Exited, "row10=\\[ {19}Carrier lost");
}

// Zero and negative waits are tried for returning at all. The limit is a lower one, so a busy
// machine cannot fail the test.
TEST_F(DisplayTest, WaitSecondsCountsTicks) {
    const uint32_t before = ClockTicks();
    WaitSeconds(0);
    WaitSeconds(-5);
    WaitSeconds(1);
    EXPECT_GE(ClockTicks() - before, 18u);
}

// FileExists answers -1 for yes and 0 for no. It ignores letter case, stops at a NUL, and refuses
// directories and pipes; a name that begins with NUL counts as empty.
TEST(FileExists, NamesAndLimits) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("norvx-fileexists-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "sub");
    const std::string long79(79, 'n');
    std::ofstream(dir / "readme.txt") << "x";
    std::ofstream(dir / long79) << "x";
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    const std::string base = dir.string() + "/";

    const std::pair<std::string, int16_t> cases[] = {
        {base + "readme.txt", -1},
        {base + "README.TXT", -1},
        {base + "missing.txt", 0},
        {"", 0},
        {base + "sub", 0},
        {base + "pipe", 0},  // would block an open for reading
        {base + std::string("readme.txt\0junk", 15), -1},
        {std::string("\0", 1) + base + "readme.txt", 0},
    };
    for (const auto& [name, result] : cases) EXPECT_EQ(FileExists(name), result) << name;

    const auto cwd = std::filesystem::current_path();
    // Relative names leave all 79 characters to the file name itself. The 84 characters of the
    // first check are cut to a match, while 78 are no match, so a mere prefix is not enough.
    std::filesystem::current_path(dir);
    EXPECT_EQ(FileExists(long79 + "EXTRA"), -1);  // only 79 characters are used
    EXPECT_EQ(FileExists(long79.substr(1)), 0);
    // Leaves the directory before it is removed, and gives later tests their old one back.
    std::filesystem::current_path(cwd);
    std::filesystem::remove_all(dir);
}
