/*
 * Checks how the words of the command line and the first lines of the configuration become
 * settings. Tables feed the parsers directly, without opening a door or a file. Some results also
 * depend on environment variables, which are state of the whole process, so tests set or unset the
 * ones they rely on before calling a parser.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>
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

// The IRQ comes from the text after the first "/": in "/FD /5" that is "FD", which gives 0, while
// "/5 /FD" gives 5. LOCAL counts even inside a path, as in C:\LOCAL\NORVX.CFG.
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
        // Set or unset for each row, before the parse that reads it, so that no row sees the value
        // of the one before.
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
    // argv takes pointers to writable characters, hence arrays and not string literals.
    char a0[] = "norvx", a1[] = "door.cfg", a2[] = "/fd";
    char* argv[] = {a0, a1, a2};
    EXPECT_EQ(JoinArguments(3, argv), "door.cfg /fd");
    // With the program's name alone there is nothing to join.
    EXPECT_EQ(JoinArguments(1, argv), "");
    EXPECT_EQ(ReadCommandLine("door.cfg /fd").Upper, "DOOR.CFG /FD");
}

// The drop file's path contains both "/fd" and "local". Were it still among the words when the DOS
// options are searched, it would switch on Fossil and Local; the first case expects both to stay
// false.
TEST(CommandLine, HostOptionsAreTakenOutBeforeTheDosWords) {
    struct Case {
        std::vector<std::string> words;
        const char* firstWord;
        const char* drop;
        const char* node;
        bool local, fossil;
    };
    // A node that is not all digits, such as 1x, is left empty rather than cut to 1.
    const Case cases[] = {
        {{"NORVX.CFG", "/drop:/usr/local/fdoors/DOOR.SYS"}, "NORVX.CFG",
         "/usr/local/fdoors/DOOR.SYS", "", false, false},
        {{"/DROP:x/DOOR.SYS", "NORVX.CFG", "/NODE:12", "/FD"}, "NORVX.CFG", "x/DOOR.SYS", "12",
         false, true},
        {{"NORVX.CFG", "/NODE:1x"}, "NORVX.CFG", "", "", false, false},
        {{"NORVX.CFG", "LOCAL", "/NODE:3"}, "NORVX.CFG", "", "3", true, false},
    };
    for (const Case& c : cases) {
        const CommandLineOptions o = ReadCommandWords(c.words);
        EXPECT_EQ(o.FirstWord, c.firstWord) << c.words[0];
        EXPECT_EQ(o.DropFile, c.drop) << c.words[0];
        EXPECT_EQ(o.Node, c.node) << c.words[0];
        EXPECT_EQ(o.Local, c.local) << c.words[0];
        EXPECT_EQ(o.Fossil, c.fossil) << c.words[0];
    }
}

TEST(CommandLine, UsageProblems) {
    // An empty text means the words are acceptable. A leading "/" alone does not make an option,
    // since a path such as /srv/doors/NORVX.CFG passes. 123456 fails for having six digits.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"NORVX.CFG", "/FD", "/5", "/%IRQ%", "LOCAL", "any", "word"}, ""},
        {{"/srv/doors/NORVX.CFG", "/fd"}, ""},
        {{"/NODE:2", "/srv/doors/NORVX.CFG"}, ""},
        {{"NORVX.CFG", "/NODE:123456"}, "/NODE: takes the node number, 1 to 5 digits"},
        {{"NORVX.CFG", "/NODE:"}, "/NODE: takes the node number, 1 to 5 digits"},
        {{"NORVX.CFG", "/DROP:"}, "/DROP: needs the drop file's path"},
        {{"NORVX.CFG", "/IRQ"}, "unknown option /IRQ"},
        {{"--config", "NORVX.CFG"}, "unknown option --config"},
        {{"NORVX.CFG", "-v"}, "unknown option -v"},
    };
    // The message prints the first two words, so each case needs at least two.
    for (const auto& [words, problem] : cases)
        EXPECT_EQ(CommandLineProblem(words), problem) << words[0] << " " << words[1];
}

// Leading blanks are skipped, reading stops at the first character that is no digit, and no digits
// give 0. Values out of range stop at the 16-bit limits instead of wrapping: 4294967295 gives
// 32767, not -1.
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
    // Outer blanks go, token names match in any case, and the file name is put in upper case while
    // the directory "\pcb" keeps its own.
    EXPECT_EQ(DropFilePathFromLine("  %pcbdrive%%PCBDIR%\\pcboard.sys  "), "C:\\pcb\\PCBOARD.SYS");
    // An unset variable is replaced by nothing.
    EXPECT_EQ(DropFilePathFromLine("C:\\NODE%PCBNODE%\\DOOR.SYS"), "C:\\NODE\\DOOR.SYS");
    EXPECT_EQ(DropFilePathFromLine("%WCNODEID%\\%WCNODEID%\\DOOR.SYS"), "3\\%WCNODEID%\\DOOR.SYS");
    // Tokens are handled in their order: a later token in an earlier value
    // is still replaced, an earlier one in a later value is not.
    setenv("PCBDRIVE", "%PCBDIR%", 1);
    setenv("PCBDIR", "%PCBDRIVE%", 1);
    // PCBDRIVE's turn turns the line into "%PCBDIR%DOOR.SYS", then PCBDIR's turn brings
    // "%PCBDRIVE%" back. That token's turn has passed, so it stays.
    EXPECT_EQ(DropFilePathFromLine("%PCBDRIVE%DOOR.SYS"), "%PCBDRIVE%DOOR.SYS");
    unsetenv("PCBDRIVE");
    unsetenv("PCBDIR");
    unsetenv("WCNODEID");
}

// The first line's file name alone decides between 4 and 6. It has to match in full, so
// GTUSER.BBS.OLD gives 4, and so does an empty list.
TEST(ConfigurationLines, GtUserBbsBringsTwoMoreFrameworkLines) {
    unsetenv("PCBNODE");
    const std::pair<std::vector<std::string>, size_t> cases[] = {
        {{}, 4},
        {{"C:\\BBS\\DOOR.SYS", "BBS"}, 4},
        {{"  c:\\gt\\gtuser.bbs  ", "BBS"}, 6},
        {{"/srv/node%PCBNODE%/GTUSER.BBS"}, 6},
        {{"GTUSER.BBS.OLD"}, 4},
    };
    // The label must not touch lines[0] when the list is empty.
    for (const auto& [lines, count] : cases)
        EXPECT_EQ(FrameworkLineCount(lines), count) << (lines.empty() ? "" : lines[0]);
}

}  // namespace
