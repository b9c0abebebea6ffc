#include <gtest/gtest.h>

#include <cstdlib>
#include "framework/vestra.h"

namespace {

struct CommandLineCase {
    const char* tail;
    const char* irqVariable;  // nullptr: IRQ unset
    const char* firstWord;
    bool local;
    bool fossil;
    int16_t irq;
};

const CommandLineCase Cases[] = {
    {"norvx.cfg /fd", nullptr, "norvx.cfg", false, true, 0},
    {"NORVX.CFG /FD /5", nullptr, "NORVX.CFG", false, true, 0},
    {"NORVX.CFG /5 /FD", nullptr, "NORVX.CFG", false, true, 5},
    {"NORVX.CFG /5", nullptr, "NORVX.CFG", false, false, 5},
    {"NORVX.CFG /11", nullptr, "NORVX.CFG", false, false, 11},
    {"C:\\LOCAL\\NORVX.CFG", nullptr, "C:\\LOCAL\\NORVX.CFG", true, false, 0},
    {"NORVX.CFG local", nullptr, "NORVX.CFG", true, false, 0},
    {"   norvx.cfg", nullptr, "norvx.cfg", false, false, 0},
    {"NORVX.CFG /%IRQ%", "7", "NORVX.CFG", false, false, 7},
    {"NORVX.CFG /%irq% /FD", "10", "NORVX.CFG", false, true, 10},
    {"NORVX.CFG /%IRQ%", nullptr, "NORVX.CFG", false, false, 0},
    {"NORVX.CFG /%IRQ%", "x", "NORVX.CFG", false, false, 0},
    // "*" asks for the option; without a "/" the first two characters count.
    {"12.CFG *", nullptr, "12.CFG", false, false, 12},
    {"NORVX.CFG /X", nullptr, "NORVX.CFG", false, false, 0},
    {"", nullptr, "", false, false, 0},
};

TEST(CommandLine, TableOfCommandLines) {
    for (const CommandLineCase& c : Cases) {
        if (c.irqVariable) setenv("IRQ", c.irqVariable, 1); else unsetenv("IRQ");
        const CommandLineOptions o = ReadCommandLine(c.tail);
        EXPECT_EQ(o.FirstWord, c.firstWord) << c.tail;
        EXPECT_EQ(o.Local, c.local) << c.tail;
        EXPECT_EQ(o.Fossil, c.fossil) << c.tail;
        EXPECT_EQ(o.IrqNumber, c.irq) << c.tail;
    }
    unsetenv("IRQ");
}

TEST(CommandLine, ArgumentsJoinWithOneBlankAndUpperCase) {
    char a0[] = "norvx", a1[] = "door.cfg", a2[] = "/fd";
    char* argv[] = {a0, a1, a2};
    EXPECT_EQ(JoinArguments(3, argv), "door.cfg /fd");
    EXPECT_EQ(JoinArguments(1, argv), "");
    EXPECT_EQ(ReadCommandLine("door.cfg /fd").Upper, "DOOR.CFG /FD");
}

TEST(CommandLine, ValueOfHoldsTheFieldLimits) {
    EXPECT_EQ(ValueOf16(" 42x"), 42);
    EXPECT_EQ(ValueOf16("-3"), -3);
    EXPECT_EQ(ValueOf16("abc"), 0);
    EXPECT_EQ(ValueOf16(""), 0);
    EXPECT_EQ(ValueOf16("4294967295"), 32767);
    EXPECT_EQ(ValueOf16("-99999999"), -32768);
}

TEST(ConfigurationLine, EnvironmentTokensEachAtTheirFirstOccurrence) {
    setenv("PCBDRIVE", "C:", 1);
    setenv("PCBDIR", "\\pcb", 1);
    unsetenv("PCBNODE");
    setenv("WCNODEID", "3", 1);
    EXPECT_EQ(DropFilePathFromLine("  %pcbdrive%%PCBDIR%\\pcboard.sys  "), "C:\\pcb\\PCBOARD.SYS");
    EXPECT_EQ(DropFilePathFromLine("C:\\NODE%PCBNODE%\\DOOR.SYS"), "C:\\NODE\\DOOR.SYS");
    EXPECT_EQ(DropFilePathFromLine("%WCNODEID%\\%WCNODEID%\\DOOR.SYS"), "3\\%WCNODEID%\\DOOR.SYS");
    // Tokens are handled in their order: a later token in an earlier value
    // is still replaced, an earlier one in a later value is not.
    setenv("PCBDRIVE", "%PCBDIR%", 1);
    setenv("PCBDIR", "%PCBDRIVE%", 1);
    EXPECT_EQ(DropFilePathFromLine("%PCBDRIVE%DOOR.SYS"), "%PCBDRIVE%DOOR.SYS");
    unsetenv("PCBDRIVE");
    unsetenv("PCBDIR");
    unsetenv("WCNODEID");
}

}  // namespace
