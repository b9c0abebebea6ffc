#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "dropfiles/textdrop.h"

namespace {

struct NumberCase {
    std::string text;
    int16_t as16;
    int32_t as32;
};

// Hosts write "unlimited" as 4294967295; a field holds the nearest value
// it can.
TEST(NumberOf, LeadingValueHeldAtTheFieldsLimits) {
    const NumberCase cases[] = {
        {"", 0, 0},
        {"abc", 0, 0},
        {"42", 42, 42},
        {"   42 minutes", 42, 42},
        {"+7", 7, 7},
        {"-5", -5, -5},
        {"- 5", 0, 0},
        {"12.7", 12, 12},
        {"32767", 32767, 32767},
        {"32768", 32767, 32768},
        {"-32769", -32768, -32769},
        {"65535", 32767, 65535},
        {"2147483647", 32767, 2147483647},
        {"4294967295", 32767, 2147483647},
        {"-4294967295", -32768, INT32_MIN},
        {"99999999999999999999999999", 32767, 2147483647},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(NumberOf16(c.text), c.as16) << '"' << c.text << '"';
        EXPECT_EQ(NumberOf32(c.text), c.as32) << '"' << c.text << '"';
    }
}

TEST(TrimmedLine, BothEndsOnly) {
    EXPECT_EQ(TrimmedLine("  JOHN  DOE  "), "JOHN  DOE");
    EXPECT_EQ(TrimmedLine("   "), "");
    EXPECT_EQ(TrimmedLine(""), "");
}

// DORINFO's graphics line and DOOR.SYS's conference keep what follows.
TEST(LeftTrimmed, FrontSpacesOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"   ", ""}, {"  0", "0"}, {" 2 ", "2 "}, {"\t1", "\t1"},
    };
    for (const auto& [text, trimmed] : cases) EXPECT_EQ(LeftTrimmed(text), trimmed) << text;
}

}  // namespace
