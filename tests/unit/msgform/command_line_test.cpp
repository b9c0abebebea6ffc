/*
 * Checks how msgform reads its arguments: ParseMsgformCommand for a posting, ParseMsgformCheck for
 * a check of bases, and JamBasePath for turning a base name into a path. Words cuts a line at
 * blanks the way arguments reach a program, so the parsers have to join the pieces of a name
 * again. The two parsers are driven by tables of accepted and refused input, and refusals must
 * come with an error text.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "msgform/base_path.h"
#include "msgform/command_line.h"

namespace {

// Runs of blanks count as one and quotes mean nothing, so a test line cannot carry a name with two
// blanks in a row. An empty line gives no words at all.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Has no field for /NET: each row of the table carries that switch, and the loop expects it set.
struct Parsed {
    const char* line;
    const char* letter;
    const char* base;
    const char* receiver;
    bool isPrivate;
};

TEST(MsgformCommandLine, TheDoorsLinesParse) {
    const Parsed cases[] = {
        {"/LTR:reminder.out /MSG:MAIN /PRI /NET /TO:Pat Caller", "reminder.out", "MAIN", "Pat Caller", true},
        {"/LTR:reminder.out /MSG:MAIN /NET /TO:ALL", "reminder.out", "MAIN", "ALL", false},
        // The receiver runs to the end of the line, switches and all.
        {"/LTR:r.out /MSG:1 /PRI /NET /TO:JOHN Q /PRI DOE", "r.out", "1", "JOHN Q /PRI DOE", true},
        // A base name with blanks, and switches in any case.
        {"/ltr:r.out /Msg:My Old Base /pri /net /to:Al", "r.out", "My Old Base", "Al", true},
        {"/LTR:r.out /MSG:C:\\MSGS\\MAIN /PRI /NET /TO:X", "r.out", "C:\\MSGS\\MAIN", "X", true},
        // Injection words are plain text of the name.
        {"/LTR:r.out /MSG:M /PRI /NET /TO:A;rm -rf x $(id) `id`", "r.out", "M", "A;rm -rf x $(id) `id`", true},
    };
    for (const Parsed& c : cases) {
        MsgformCommand command;
        std::string error;
        // An ASSERT, because the fields of a command that did not parse have nothing to compare.
        ASSERT_TRUE(ParseMsgformCommand(Words(c.line), command, error)) << c.line << ": " << error;
        EXPECT_EQ(command.letter, c.letter) << c.line;
        EXPECT_EQ(command.base, c.base) << c.line;
        EXPECT_EQ(command.receiver, c.receiver) << c.line;
        // Only a /PRI in front of /TO: counts. In the row with JOHN Q the first one makes the
        // message private and the second stays part of the name.
        EXPECT_EQ(command.isPrivate, c.isPrivate) << c.line;
        EXPECT_TRUE(command.net) << c.line;
    }
}

TEST(MsgformCommandLine, IncompleteOrUnknownLinesAreRefused) {
    // Pairs a line with a fragment of its error. A switch with nothing after its colon counts as
    // missing, and /PRIX shows that /PRI must match as a whole word and not as a prefix.
    const std::pair<const char*, const char*> cases[] = {
        {"/MSG:MAIN /PRI /NET /TO:Pat", "no letter file"},
        {"/LTR: /MSG:MAIN /TO:Pat", "no letter file"},
        {"/LTR:r.out /PRI /NET /TO:Pat", "no message base"},
        {"/LTR:r.out /MSG: /PRI /NET /TO:Pat", "no message base"},
        {"/LTR:r.out /MSG:MAIN /PRI /NET", "no receiver"},
        {"/LTR:r.out /MSG:MAIN /PRI /NET /TO:", "no receiver"},
        {"/LTR:r.out /MSG:MAIN /KILL /TO:Pat", "unknown switch /KILL"},
        {"/PRIX /LTR:r.out /MSG:MAIN /TO:Pat", "unknown switch /PRIX"},
        {"stray /LTR:r.out /MSG:MAIN /TO:Pat", "unexpected word stray"},
        {"", "no letter file"},
    };
    for (const auto& [line, message] : cases) {
        MsgformCommand command;
        std::string error;
        EXPECT_FALSE(ParseMsgformCommand(Words(line), command, error)) << line;
        EXPECT_NE(error.find(message), std::string::npos) << line << ": " << error;
    }
}

TEST(MsgformBasePath, ABareNameLiesInTheSettingElseTheCurrentDirectory) {
    // A null setting and an empty one mean the same, and the name is returned unchanged. With a
    // directory, exactly one slash joins the two, whether or not the setting ends in one.
    EXPECT_EQ(JamBasePath("MAIN", nullptr), "MAIN");
    EXPECT_EQ(JamBasePath("MAIN", ""), "MAIN");
    EXPECT_EQ(JamBasePath("MAIN", "/srv/bbs/msgs"), "/srv/bbs/msgs/MAIN");
    EXPECT_EQ(JamBasePath("MAIN", "/srv/bbs/msgs/"), "/srv/bbs/msgs/MAIN");
    // A name with a directory or a drive is a path of its own.
    EXPECT_EQ(JamBasePath("msgs/MAIN", "/srv"), "msgs/MAIN");
    EXPECT_EQ(JamBasePath("C:\\MSGS\\MAIN", "/srv"), "C:\\MSGS\\MAIN");
    // A drive letter without a backslash is enough to make the name a path of its own.
    EXPECT_EQ(JamBasePath("C:MAIN", "/srv"), "C:MAIN");
    EXPECT_EQ(JamBasePath("/abs/MAIN", "/srv"), "/abs/MAIN");
}

}  // namespace

// The arguments are already split here, so "/msg:My", "Old", "Base" must come back joined with
// single blanks. No arguments at all is valid and leaves the base empty.
TEST(MsgformCheckCommand, NothingOrOneBaseAndNothingElse) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string base;
    } const cases[] = {
        {{}, true, ""},
        {{"/MSG:MAIN"}, true, "MAIN"},
        {{"/msg:My", "Old", "Base"}, true, "My Old Base"},
        {{"/MSG:"}, false, ""},
        {{"MAIN"}, false, ""},
        {{"/MSG:MAIN", "/PRI"}, false, ""},
    };
    for (const Case& c : cases) {
        std::string base, error;
        EXPECT_EQ(ParseMsgformCheck(c.args, base, error), c.ok) << error;
        // The base is compared only after success; a refusal has to explain itself but promises
        // nothing about base.
        if (c.ok) EXPECT_EQ(base, c.base);
        else EXPECT_FALSE(error.empty());
    }
}
