/*
 * Checks how text passes between the door's code page 437 and a caller whose terminal speaks
 * UTF-8. Output is converted whole by CallerTextToUtf8, input goes byte by byte through
 * CallerUtf8Decoder, which holds the start of a character until its rest arrives. The last test
 * sends a large screen through the wrapped line and looks at where its writes are cut.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/caller_utf8.h"
#include "platform/serial.h"
#include "tests/fakes/writes_kept_line.h"

namespace {

std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += char(b);
    return s;
}

// A fresh decoder for each call, so no half character carries over from one case to the next.
// Bytes still held when the input ends are missing from the result, as nothing flushes them.
std::string Decode(const std::string& in) {
    CallerUtf8Decoder decoder;
    std::string out;
    for (char c : in) decoder.Feed(uint8_t(c), out);
    return out;
}

TEST(CallerUtf8Out, HighBytesBecomeUtf8AndEverythingBelow128Stays) {
    EXPECT_EQ(CallerTextToUtf8(B({0xC9, 0xCD, 0xBB})), "╔═╗");
    EXPECT_EQ(CallerTextToUtf8(B({0x84, 0x81, 0xE1, 0xFF})), "äüß\u00A0");
    // Controls and escape sequences are the caller's terminal's, not glyphs.
    const std::string controls = "\x1b[1;33;44m\r\n\x07\x08\x0c\x1b[25;1H\x7f";
    EXPECT_EQ(CallerTextToUtf8(controls), controls);
    EXPECT_EQ(CallerTextToUtf8(B({0, 1, 0x1b, '[', 'K'})), B({0, 1, 0x1b, '[', 'K'}));
}

TEST(CallerUtf8In, CharactersBecomeCodePage437Bytes) {
    struct Case {
        const char* what;
        std::string in, out;
    };
    // A well-formed character without a usable byte is dropped, while a malformed sequence passes
    // through byte for byte. U+266A is the glyph of byte 13, so mapping it back would press Enter.
    // C0 8D must not be decoded either: its payload bits give 13 as well.
    const Case cases[] = {
        {"ASCII and keys", "ab\r\x1b[A", "ab\r\x1b[A"},
        {"two-byte letters", "äöü", B({0x84, 0x94, 0x81})},
        {"three-byte box", "╬▒", B({0xCE, 0xB1})},
        {"no-break space", "\u00A0", B({0xFF})},
        {"not in code page 437", "€a😀b", "ab"},
        {"glyph of a control byte is no Enter", "\u266Aa\u2302", "a"},
        {"stray follower kept as is", B({0x84, 'x'}), B({0x84, 'x'})},
        {"lead cut off by Escape", B({0xC3, 0x1b, '[', 'B'}), B({0xC3, 0x1b, '[', 'B'})},
        {"three-byte cut off by a letter", B({0xE2, 0x95, 'q'}), B({0xE2, 0x95, 'q'})},
        {"long form of CR stays two bytes", B({0xC0, 0x8D}), B({0xC0, 0x8D})},
        {"long form of slash", B({0xE0, 0x80, 0xAF}), B({0xE0, 0x80, 0xAF})},
        {"surrogate", B({0xED, 0xA0, 0x80}), B({0xED, 0xA0, 0x80})},
        {"beyond Unicode", B({0xF4, 0x90, 0x80, 0x80}), B({0xF4, 0x90, 0x80, 0x80})},
        {"F5 and FF", B({0xF5, 0xFF}), B({0xF5, 0xFF})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Decode(c.in), c.out);
    }
}

TEST(CallerUtf8In, SequenceSplitAcrossReadsWaitsForItsRest) {
    CallerUtf8Decoder decoder;
    std::string out;
    decoder.Feed(0xE2, out);
    decoder.Feed(0x95, out);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(decoder.Pending());
    decoder.Feed(0xAC, out);
    EXPECT_EQ(out, B({0xCE}));
    EXPECT_FALSE(decoder.Pending());
}


// A host decoding each read alone never meets half a character: a big
// screen of box characters (three bytes each) goes out in writes of whole
// characters, each under the terminal layer's 2048-byte chunk.
TEST(CallerUtf8Out, AScreenGoesOutInWritesOfWholeCharacters) {
    std::string screen = "\x1b[2J";
    // 215 line ends and 1285 groups of 3+3+1 bytes make, with the clear, 9429 bytes of UTF-8, so
    // at 1024 bytes a write at least ten are needed.
    for (int i = 0; i < 1500; ++i) screen += (i % 7 == 0) ? "\r\n" : B({0xC9, 0xCD, 'x'});
    std::vector<std::string> writes;
    auto line = MakeUtf8Line(std::make_unique<WritesKeptLine>(&writes));
    line->SendText(screen);
    ASSERT_GT(writes.size(), 2u);
    std::string joined;
    for (const std::string& w : writes) {
        EXPECT_LE(w.size(), 1024u);
        // Follower bytes have the form 10xxxxxx, so masking with C0 leaves 80 only for them.
        EXPECT_NE(uint8_t(w.front()) & 0xC0, 0x80) << "a write starts inside a character";
        joined += w;
    }
    EXPECT_EQ(joined, CallerTextToUtf8(screen));
    writes.clear();
    line->SendText("short");
    EXPECT_EQ(writes, std::vector<std::string>{"short"});
}

}  // namespace
