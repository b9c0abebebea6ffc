/*
 * Checks file masks and the directory search built on them. MaskMatches compares a whole name with
 * a pattern, without regard to case, and SearchFiles applies such a pattern to one directory and
 * returns bare names.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../language/language_fixture.h"
#include "langedit/file_search.h"

namespace {

TEST(FileMask, MatchesLikeDos) {
    struct Case { const char* pattern; const char* name; bool matches; };
    const std::vector<Case> cases = {
        {"*.lng", "ENGLISH.LNG", true},  {"*.lng", "english.lng", true},
        {"*.lng", "x.lng.bak", false},   {"*.lng", "lng", false},
        {"*.lng", ".lng", true},         {"F*.L?G", "french.lng", true},
        {"F*.L?G", "french.lg", false},  {"*", "anything", true},
        {"a*b*c", "aXbYbZc", true},      {"a*b*c", "aXbYbZ", false},
        {"ENGLISH.lng", "english.LNG", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskMatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

using FileSearch = ScratchDir;

// The names are sorted before the comparison because a directory is read in no fixed order. A
// directory that does not exist gives an empty list, and a backslash separates the directory from
// the pattern as "/" does.
TEST_F(FileSearch, ListsMatchingEntriesOfAnyKindInTheMasksDirectory) {
    Write("A.lng", "");
    Write("b.LNG", "");
    Write("c.txt", "");
    std::filesystem::create_directory(Path("dir.lng"));
    std::vector<std::string> names = SearchFiles(Dir + "/*.lng");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.lng", "b.LNG", "dir.lng"}));
    EXPECT_TRUE(SearchFiles(Dir + "/nothing/*.lng").empty());
    EXPECT_EQ(SearchFiles(Dir + "\\c.*"), std::vector<std::string>{"c.txt"});
}

}  // namespace
