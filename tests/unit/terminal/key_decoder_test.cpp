/*
 * Checks how a KeyDecoder turns terminal bytes into PC keys: one byte for a character, a NUL and a
 * scan code for an extended key. Feeding appends finished keys to a string and keeps an incomplete
 * tail in the decoder, where it counts as pending until more bytes or a timeout settle it. The
 * table holds input that finishes within one feed; the separate tests cover splits across feeds
 * and leftovers at a timeout.
 */
#include <gtest/gtest.h>

#include "platform/gcc_warnings.h"
#include "terminal/key_decoder.h"

namespace {

// The NUL is built by count, since a literal holding just a NUL would convert to an empty string.
std::string Ext(uint8_t scan) { return std::string(1, '\0') + char(scan); }

// Each call starts a fresh decoder, so no state passes between cases. Without the timeout, bytes
// still held at the end are lost with it.
std::string Decode(std::string_view bytes, bool timeout = false) {
    KeyDecoder dec;
    std::string keys;
    KeyDecoderFeed(dec, bytes, keys);
    if (timeout) KeyDecoderTimeout(dec, keys);
    return keys;
}

struct Case {
    // Shown in the failure text; the tests are numbered instead, because GoogleTest does not take
    // spaces in parameter names.
    const char* name;
    std::string bytes;
    std::string keys;
};

class KeySequences : public ::testing::TestWithParam<Case> {};

TEST_P(KeySequences, DecodeToPcKeys) {
    const Case& c = GetParam();
    EXPECT_EQ(Decode(c.bytes), c.keys) << c.name;
}

// After the semicolon, modifier 5 gives the Ctrl scan code, while 2 (Shift) gives the plain key.
// UTF-8 goes through its code point: C3 A4 is U+00E4, CP437 byte 84. E2 99 AA is the note glyph
// CP437 shows for 0D, so mapping it back would press Enter; it must give nothing.
NORVX_RESTRICT_FALSE_POSITIVE_BEGIN
INSTANTIATE_TEST_SUITE_P(
    Terminals, KeySequences,
    ::testing::Values(
        Case{"xterm up", "\x1b[A", Ext(Scan::Up)},
        Case{"xterm down", "\x1b[B", Ext(Scan::Down)},
        Case{"xterm right", "\x1b[C", Ext(Scan::Right)},
        Case{"xterm left", "\x1b[D", Ext(Scan::Left)},
        Case{"ss3 up", "\x1bOA", Ext(Scan::Up)},
        Case{"ss3 left", "\x1bOD", Ext(Scan::Left)},
        Case{"ctrl-left", "\x1b[1;5D", Ext(Scan::CtrlLeft)},
        Case{"ctrl-right", "\x1b[1;5C", Ext(Scan::CtrlRight)},
        Case{"ctrl-home", "\x1b[1;5H", Ext(Scan::CtrlHome)},
        Case{"ctrl-end", "\x1b[1;5F", Ext(Scan::CtrlEnd)},
        Case{"ss3 ctrl-left", "\x1bO5D", Ext(Scan::CtrlLeft)},
        Case{"shift-left is left", "\x1b[1;2D", Ext(Scan::Left)},
        Case{"home CSI H", "\x1b[H", Ext(Scan::Home)},
        Case{"end CSI F", "\x1b[F", Ext(Scan::End)},
        Case{"home SS3 H", "\x1bOH", Ext(Scan::Home)},
        Case{"end SS3 F", "\x1bOF", Ext(Scan::End)},
        Case{"tmux home", "\x1b[1~", Ext(Scan::Home)},
        Case{"tmux end", "\x1b[4~", Ext(Scan::End)},
        Case{"rxvt home", "\x1b[7~", Ext(Scan::Home)},
        Case{"rxvt end", "\x1b[8~", Ext(Scan::End)},
        Case{"ctrl-end tilde", "\x1b[4;5~", Ext(Scan::CtrlEnd)},
        Case{"ins", "\x1b[2~", Ext(Scan::Ins)},
        Case{"del", "\x1b[3~", Ext(Scan::Del)},
        Case{"pgup", "\x1b[5~", Ext(Scan::PgUp)},
        Case{"pgdn", "\x1b[6~", Ext(Scan::PgDn)},
        Case{"xterm F1", "\x1bOP", Ext(Scan::F1)},
        Case{"xterm F4", "\x1bOS", Ext(Scan::F4)},
        Case{"screen F1", "\x1b[11~", Ext(Scan::F1)},
        Case{"screen F5", "\x1b[15~", Ext(Scan::F5)},
        Case{"F6", "\x1b[17~", Ext(Scan::F6)},
        Case{"F10", "\x1b[21~", Ext(Scan::F10)},
        Case{"linux F1", "\x1b[[A", Ext(Scan::F1)},
        Case{"linux F5", "\x1b[[E", Ext(Scan::F5)},
        Case{"alt-n", "\x1bn", Ext(Scan::AltN)},
        Case{"alt-N", "\x1bN", Ext(Scan::AltN)},
        Case{"alt-x", "\x1bx", Ext(Scan::AltX)},
        Case{"alt-X", "\x1bX", Ext(Scan::AltX)},
        Case{"byte 0xEE not followed as UTF-8 stays itself", "\xeex", "\xeex"},
        Case{"cp437 0xF8 stays a character", "\xf8", "\xf8"},
        Case{"stray UTF-8 continuation stays itself", "\x84", "\x84"},
        Case{"utf-8 a-umlaut", "\xc3\xa4", "\x84"},
        Case{"utf-8 e-acute then text", "\xc3\xa9t", "\x82t"},
        Case{"utf-8 box line", "\xe2\x94\x82", "\xb3"},
        Case{"utf-8 pound sign", "\xc2\xa3", "\x9c"},
        Case{"utf-8 no-break space", "\xc2\xa0", "\xff"},
        Case{"utf-8 without a cp437 byte is no key", "\xd0\x96x", "x"},
        Case{"utf-8 four bytes without a cp437 byte", "\xf0\x9f\x98\x80x", "x"},
        Case{"utf-8 glyph of a control byte is no Enter", "\xe2\x99\xaa", ""},
        Case{"utf-8 cut short by an escape sequence", "\xc3\x1b[A", std::string("\xc3") + Ext(Scan::Up)},
        Case{"backspace key", "\x7f", "\b"},
        Case{"plain text", "ab\r", "ab\r"},
        Case{"unknown CSI dropped whole", "\x1b[99~x", "x"},
        Case{"private CSI dropped whole", "\x1b[?1;2cz", "z"},
        Case{"unknown alt key dropped", "\x1bqz", "z"},
        Case{"keys in a row", "\x1b[A\x1b[Bq", Ext(Scan::Up) + Ext(Scan::Down) + "q"},
        Case{"escape then escape sequence", "\x1b\x1b[A", "\x1b" + Ext(Scan::Up)}),
    [](const ::testing::TestParamInfo<Case>& param) { return "case" + std::to_string(param.index); });
NORVX_RESTRICT_FALSE_POSITIVE_END

TEST(KeyDecoder, LoneEscapeWaitsForTheTimeout) {
    // An ESC may be the key itself or the start of a sequence, so it gives nothing until the
    // timeout decides for the key.
    KeyDecoder dec;
    std::string keys;
    KeyDecoderFeed(dec, "\x1b", keys);
    EXPECT_EQ(keys, "");
    EXPECT_TRUE(KeyDecoderPending(dec));
    KeyDecoderTimeout(dec, keys);
    EXPECT_EQ(keys, "\x1b");
    EXPECT_FALSE(KeyDecoderPending(dec));
}

// E2 95 90 is U+2550, CP437 byte CD: one key, and only once the third byte is in.
TEST(KeyDecoder, Utf8CharacterSplitAcrossReadsOrLeftUnfinished) {
    KeyDecoder dec;
    std::string keys;
    KeyDecoderFeed(dec, "\xe2", keys);
    EXPECT_TRUE(KeyDecoderPending(dec));
    KeyDecoderFeed(dec, "\x95", keys);
    KeyDecoderFeed(dec, "\x90", keys);
    EXPECT_EQ(keys, "\xcd");
    EXPECT_FALSE(KeyDecoderPending(dec));
    EXPECT_EQ(Decode("\xc3", true), "\xc3") << "an unfinished character stays itself";
}

// The CR settles without a timeout that the ESC was a key of its own.
TEST(KeyDecoder, EscapeFollowedByAControlIsTwoKeys) {
    EXPECT_EQ(Decode("\x1b\r"), "\x1b\r");
}

// Unlike a lone ESC, a sequence already begun gives no key at all, so its parameters cannot arrive
// as typing.
TEST(KeyDecoder, UnfinishedSequenceIsDroppedAtTimeout) {
    EXPECT_EQ(Decode("\x1b[1;", true), "");
    EXPECT_EQ(Decode("\x1bO", true), "");
}

// The breaks fall after the introducer and inside the parameters, so the decoder must carry both
// over from feed to feed.
TEST(KeyDecoder, SequenceSplitAcrossReads) {
    KeyDecoder dec;
    std::string keys;
    KeyDecoderFeed(dec, "\x1b[", keys);
    KeyDecoderFeed(dec, "1;", keys);
    KeyDecoderFeed(dec, "5D", keys);
    EXPECT_EQ(keys, Ext(Scan::CtrlLeft));
}

// Which key the overlong sequence gives, if any, is left open; only leaked digits or a lost ok
// fail the test.
TEST(KeyDecoder, RunawaySequenceEndsAndTextFollows) {
    std::string garbage = "\x1b[" + std::string(100, '1') + "A" + "ok";
    std::string keys = Decode(garbage);
    EXPECT_EQ(keys.find('1'), std::string::npos) << "parameters leaked as text";
    EXPECT_EQ(keys.substr(keys.size() - 2), "ok");
}

}  // namespace
