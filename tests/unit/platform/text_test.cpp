/*
 * Checks the small text helpers against tables of inputs and expected results, each test running
 * one pure function over its table. On a failure the input is printed, so the broken row can be
 * found.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(Text, TrimmedTakesSpacesOffBothEndsOnly) {
    // The row with the NUL gives its length explicitly, because a plain literal would end before
    // that byte.
    const Pairs cases = {
        {"", ""},
        {"    ", ""},
        {"  Night Owl BBS  ", "Night Owl BBS"},
        {"inner  blanks kept", "inner  blanks kept"},
        {"\ttab stays\t", "\ttab stays\t"},
        {std::string("NUL\0", 4), std::string("NUL\0", 4)},
        {" x", "x"},
    };
    for (const auto& [text, trimmed] : cases) EXPECT_EQ(Trimmed(text), trimmed) << text;
}

TEST(Text, UpperCaseChangesAsciiLettersOnly) {
    // The third row holds the direct neighbours of the letter ranges, which catch a range that is
    // off by one.
    const Pairs cases = {
        {"c:\\bbs\\door.sys", "C:\\BBS\\DOOR.SYS"},
        {"/drop:", "/DROP:"},
        {"az{`@[", "AZ{`@["},
        {"\x84mile \x82t\xe9", "\x84MILE \x82T\xe9"},  // code page 437 and Latin-1 bytes
        {"", ""},
    };
    for (const auto& [text, upper] : cases) EXPECT_EQ(UpperCase(text), upper) << text;
}

TEST(Text, TwoDigitsKeepsTheLastTwo) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "00"}, {7, "07"}, {59, "59"}, {100, "00"}, {2026, "26"}, {1999, "99"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(TwoDigits(value), text) << value;
}

TEST(Text, YesSettingTakesTheUsualWordsForOn) {
    // The null pointer stands for a setting that is absent, and counts as off.
    const std::vector<std::pair<const char*, bool>> cases = {
        {nullptr, false}, {"", false},     {"1", true},  {"y", true},   {"Yes", true},
        {"ON", true},     {"true", true},  {"0", false}, {"no", false}, {"yes please", false},
    };
    for (const auto& [value, on] : cases) EXPECT_EQ(YesSetting(value), on) << (value ? value : "unset");
}
