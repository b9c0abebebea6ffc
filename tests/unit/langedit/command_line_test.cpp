/*
 * Checks how the command line's words become either one file to open or a mask to search with.
 * ChooseSource gets the words and a FileProbe, whose two functions answer from the fixed sets
 * below, so the results do not depend on the disk. A Direct choice fills the source, a Search
 * choice the directory part and the mask.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "langedit/command_line.h"

namespace {

const std::set<std::string> Files = {"ENGLISH.lng", "PLAIN", "NOEXT", "langs/FR.lng"};
const std::set<std::string> Directories = {"langs", "/srv/bbs", "lang.d", "PLAINDIR"};

FileProbe Fake() {
    return {[](const std::string& n) { return Files.count(n) > 0; },
            [](const std::string& n) { return Directories.count(n) > 0; }};
}

TEST(CommandLine, UsageForHelpOrMoreThanOneWord) {
    EXPECT_EQ(ChooseSource({"/?"}, Fake()).kind, SourceChoice::Usage);
    EXPECT_EQ(ChooseSource({"a.lng", "b.lng"}, Fake()).kind, SourceChoice::Usage);
}

// A word that is a file, or becomes one with ".lng" added, is opened directly. A directory is
// searched even with a point in its name, as "lang.d" shows, and a word without an extension that
// matches nothing is taken for a directory. The separator added is "/" when the word already has
// one, otherwise a backslash.
TEST(CommandLine, WhatEachArgumentMeans) {
    struct Case { std::vector<std::string> args; SourceChoice::Kind kind;
                  std::string source, directory, mask; };
    const std::vector<Case> cases = {
        {{}, SourceChoice::Search, "", "", "*.lng"},
        {{"C:\\LANG\\"}, SourceChoice::Search, "", "C:\\LANG\\", "C:\\LANG\\*.lng"},
        {{"langs/"}, SourceChoice::Search, "", "langs/", "langs/*.lng"},
        {{"C:\\LANG\\F*.LNG"}, SourceChoice::Search, "", "C:\\LANG\\", "C:\\LANG\\F*.LNG"},
        {{"langs/*"}, SourceChoice::Search, "", "langs/", "langs/*"},
        {{"F*"}, SourceChoice::Search, "", "", "F*"},
        {{"ENGLISH.lng"}, SourceChoice::Direct, "ENGLISH.lng", "", ""},
        {{"MISSING.lng"}, SourceChoice::Direct, "MISSING.lng", "", ""},  // fails at the open
        {{"NOEXT."}, SourceChoice::Direct, "NOEXT", "", ""},   // DOS: the final point, no extension
        {{"PLAIN"}, SourceChoice::Direct, "PLAIN", "", ""},   // a file without "."
        {{"ENGLISH"}, SourceChoice::Direct, "ENGLISH.lng", "", ""},  // the default extension
        {{"langs/FR"}, SourceChoice::Direct, "langs/FR.lng", "", ""},
        {{"NOSUCH"}, SourceChoice::Search, "", "NOSUCH\\", "NOSUCH\\*.lng"},
        {{"PLAINDIR"}, SourceChoice::Search, "", "PLAINDIR\\", "PLAINDIR\\*.lng"},
        {{"langs"}, SourceChoice::Search, "", "langs\\", "langs\\*.lng"},
        {{"/srv/bbs"}, SourceChoice::Search, "", "/srv/bbs/", "/srv/bbs/*.lng"},
        {{"lang.d"}, SourceChoice::Search, "", "lang.d\\", "lang.d\\*.lng"},  // a directory
        {{"../x/ENG"}, SourceChoice::Search, "", "../x/ENG/", "../x/ENG/*.lng"},
    };
    for (const Case& c : cases) {
        const SourceChoice choice = ChooseSource(c.args, Fake());
        // The first case has no words, so args[0] may not be read there.
        const std::string arg = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(choice.kind, c.kind) << arg;
        EXPECT_EQ(choice.source, c.source) << arg;
        EXPECT_EQ(choice.directoryPart, c.directory) << arg;
        EXPECT_EQ(choice.mask, c.mask) << arg;
    }
}

}  // namespace
