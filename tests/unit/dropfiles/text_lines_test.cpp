/*
 * Runs SplitTextLines over a table of byte strings and compares the lines it returns, covering
 * mixed line ends, the end of file mark and embedded NULs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dropfiles/textdrop.h"

namespace {

using Lines = std::vector<std::string>;

TEST(SplitTextLines, EveryKindOfLineEnd) {
    struct Case {
        std::string bytes;
        Lines lines;
    };
    // A final line end adds no empty line, and 0x1A drops what follows it: b, 0x1A, c gives just
    // b.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        // CR LF written through a text-mode stream.
        {"a\r\r\nb\r\r\n", {"a", "b"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"\r\n", {""}},
        {"a\r\n\x1A", {"a"}},
        {"a\r\nb\x1A" "c\r\n", {"a", "b"}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitTextLines(c.bytes), c.lines) << '"' << c.bytes << '"';
}

}  // namespace
