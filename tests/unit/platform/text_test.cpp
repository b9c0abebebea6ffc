// The shared text helpers, each with the cases its callers depend on.
#include <gtest/gtest.h>

#include "platform/text.h"

TEST(TextHelpers, UpperCasedChangesAsciiLettersOnly) {
    const struct { std::string in, out; } cases[] = {
        {"remind.dat", "REMIND.DAT"},
        {"/to:Sal Smith", "/TO:SAL SMITH"},
        {"", ""},
        {"\xe9t\xe9", "\xe9T\xe9"},  // CP437/Latin-1 bytes stay as typed
        {"a-z[{`~", "A-Z[{`~"},
    };
    for (const auto& c : cases) EXPECT_EQ(UpperCased(c.in), c.out) << c.in;
}

TEST(TextHelpers, TrimmedTakesSpacesOnly) {
    const struct { std::string in, out; } cases[] = {
        {"  SAL SMITH  ", "SAL SMITH"},
        {"   ", ""},
        {"", ""},
        {"\tX\t", "\tX\t"},
        {std::string(" A\0B ", 5), std::string("A\0B", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(Trimmed(c.in), c.out);
}

TEST(TextHelpers, TwoDigitsKeepsTheLastTwo) {
    const struct { int in; std::string out; } cases[] = {
        {0, "00"}, {7, "07"}, {12, "12"}, {2026, "26"}, {1999, "99"},
    };
    for (const auto& c : cases) EXPECT_EQ(TwoDigits(c.in), c.out) << c.in;
}
