/*
 * Checks how the lines of a DOOR32.SYS become a session record and a description of the
 * connection. ParseDoor32Sys takes the lines directly, so most tests need no file. It fills the
 * caller's data in the record passed to it and returns the line type, handle, host software and
 * ANSI flag. The last test checks that a path leads to the matching reader.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dropfiles/door32sys.h"
#include "dropfiles/getsys.h"

namespace {

// Builds the eleven lines of a complete file. Tests overwrite single elements by index, which is
// one less than the line number: index 3 is the host software and index 8 the time left.
std::vector<std::string> Door32(const std::string& type, const std::string& handle) {
    return {type, handle, "38400", "Mystic 1.12", "17", "Ann Other", "Annie", "20", "45",
            "1", "3"};
}

TEST(Door32Sys, TelnetCallerFillsTheRecord) {
    SessionInfoRecord s;
    // A field with no counterpart in the file must keep what it held before parsing.
    s.SysopName = "kept";
    const Door32Line line = ParseDoor32Sys(Door32("2", "7"), s);
    EXPECT_EQ(line.type, Door32CommType::Telnet);
    EXPECT_EQ(line.handle, 7);
    EXPECT_EQ(line.bbsSoftware, "Mystic 1.12");
    EXPECT_TRUE(line.ansiEnabled);
    EXPECT_EQ(s.ConnectSpeed, "38400");
    EXPECT_EQ(s.PortSpeed, "38400");
    // A remote caller gets port 1 even over telnet, where no COM port exists; 0 is the value of a
    // local session.
    EXPECT_EQ(s.ComPort, 1);
    EXPECT_EQ(s.UserRecord, 17);
    EXPECT_EQ(s.FullName, "Ann Other");
    EXPECT_EQ(s.AliasName, "Annie");
    EXPECT_EQ(s.SecurityLevel, 20);
    EXPECT_EQ(s.MinutesAtEntry, 45);
    EXPECT_TRUE(s.ColorWanted);
    EXPECT_EQ(s.Node, 3);
    // The eleven lines carry no call count and no last call date, so the record gets these fixed
    // values.
    EXPECT_EQ(s.TimesOn, 1);
    EXPECT_EQ(s.LastCallDate, "01-01-80");
    EXPECT_TRUE(s.LocalDisplay);
    EXPECT_EQ(s.DropFileKind, Door32SysKind);
    EXPECT_EQ(s.SysopName, "kept");
}

TEST(Door32Sys, MinutesLeftAsEachHostWritesThem) {
    // WWIV writes 60 times the minutes (seconds); the others write minutes.
    const struct {
        const char* software;
        const char* written;
        int16_t minutes;
    } cases[] = {
        {"WWIV 5.9.0.development", "3600", 60},
        {"wwiv 5.7", "2730", 45},
        {"WWIV", "59", 0},
        {"WWIV 5.9", "2400000", 32767},  // no wrap into a negative time
        {"Mystic 1.12", "45", 45},
        {"WWIVish BBS", "3600", 3600},
        {"ENiGMA 0.0.14", "3600", 3600},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = Door32("2", "7");
        lines[3] = c.software;
        lines[8] = c.written;
        SessionInfoRecord s;
        ParseDoor32Sys(lines, s);
        EXPECT_EQ(s.MinutesAtEntry, c.minutes) << c.software << " " << c.written;
    }
}

TEST(Door32Sys, CommTypeDecidesLocalOrRemote) {
    struct Case {
        std::string type, handle, baud;
        Door32CommType want;
        int handleWanted;
        std::string speed;
    };
    const Case cases[] = {
        {"0", "0", "0", Door32CommType::Local, -1, "LOCAL"},
        {"0", "5", "38400", Door32CommType::Local, -1, "LOCAL"},
        {"1", "4", "57600", Door32CommType::Serial, 4, "57600"},
        {" 2 ", " 12 ", "115200", Door32CommType::Telnet, 12, "115200"},
        // A remote line is never a local log-on, whatever its speed says.
        {"2", "5", "LOCAL", Door32CommType::Telnet, 5, "0"},
        {"2", "-3", "38400", Door32CommType::Telnet, -1, "38400"},
        {"2", "", "38400", Door32CommType::Telnet, 0, "38400"},
        {"7", "5", "38400", Door32CommType::Local, -1, "LOCAL"},
        {"", "", "", Door32CommType::Local, -1, "LOCAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + "/" + c.handle + "/" + c.baud);
        SessionInfoRecord s;
        std::vector<std::string> lines = Door32(c.type, c.handle);
        lines[2] = c.baud;
        const Door32Line line = ParseDoor32Sys(lines, s);
        EXPECT_EQ(line.type, c.want);
        EXPECT_EQ(line.handle, c.handleWanted);
        EXPECT_EQ(s.ConnectSpeed, c.speed);
        EXPECT_EQ(s.ComPort, c.want == Door32CommType::Local ? 0 : 1);
    }
}

TEST(Door32Sys, EmulationAndShortOrHostileFiles) {
    struct Case {
        std::string emulation;
        bool colour, ansi;
        std::string graphics;
    };
    // Colour and ANSI are separate answers: type 2 has colour but no ANSI. An unknown number gets
    // neither, and its text is kept as the graphics name.
    for (const Case& c : {Case{"0", false, false, "ASCII"}, Case{"1", true, true, "ANSI"},
                          Case{"2", true, false, "AVATAR"}, Case{"3", true, true, "RIP"},
                          Case{"4", true, true, "MAXGFX"}, Case{"9", false, false, "9"}}) {
        SCOPED_TRACE(c.emulation);
        SessionInfoRecord s;
        std::vector<std::string> lines = Door32("2", "3");
        lines[9] = c.emulation;
        const Door32Line line = ParseDoor32Sys(lines, s);
        EXPECT_EQ(s.ColorWanted, c.colour);
        EXPECT_EQ(line.ansiEnabled, c.ansi);
        EXPECT_EQ(s.GraphicsText, c.graphics);
    }
    // Three lines only, no real name, huge numbers.
    SessionInfoRecord s;
    // The handle is capped at the 32-bit maximum. Lines past the third read as empty, which leaves
    // the name empty and makes the node 1.
    const Door32Line line = ParseDoor32Sys({"2", "99999999999", "4294967295"}, s);
    EXPECT_EQ(line.handle, 2147483647);
    EXPECT_EQ(s.FullName, "");
    EXPECT_EQ(s.Node, 1);
    SessionInfoRecord alias;
    std::vector<std::string> lines = Door32("2", "3");
    // A real name made only of blanks counts as missing, and the alias takes its place.
    lines[5] = "  ";
    ParseDoor32Sys(lines, alias);
    EXPECT_EQ(alias.FullName, "Annie") << "a board without real names";
}

TEST(Door32Sys, ChosenByTheEndOfThePath) {
    const DropFileChoice c = ChooseDropFileReader("/SRV/MYSTIC/TEMP1/DOOR32.SYS");
    EXPECT_EQ(std::string(c.name), "DOOR32.SYS");
    EXPECT_EQ(c.reader, &ReadDoor32Sys);
    EXPECT_EQ(std::string(ChooseDropFileReader("C:\\BBS\\DOOR.SYS").name), "DOOR.SYS");
    // The format name must end the path; text after it makes the file unknown.
    EXPECT_EQ(ChooseDropFileReader("DOOR32.SYS.BAK").what, DropFileChoiceKind::Unknown);
}

}  // namespace
