/*
 * Checks the two halves of drawing a PC text screen on a UTF-8 terminal: mapping CP437 bytes to
 * glyphs, and turning the difference between two pages into escape sequences. The screen is shared
 * state, so each drawing test resets it first, edits it, and renders it against a page saved
 * earlier, or against null for a full draw.
 */
#include <gtest/gtest.h>

#include <string>

#include "terminal/local_screen.h"
#include "terminal/renderer.h"

namespace {

// The search resumes one byte after each match, so overlapping matches count too.
size_t Count(const std::string& hay, const std::string& needle) {
    size_t n = 0;
    for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
    return n;
}

// Bytes below 0x20 have glyphs in CP437; sent raw, they would act as terminal controls instead of
// being drawn.
TEST(Renderer, Cp437MapsEveryByte) {
    EXPECT_EQ(Cp437ToUtf8('A'), "A");
    EXPECT_EQ(Cp437ToUtf8(0x00), " ");
    EXPECT_EQ(Cp437ToUtf8(0x01), "\u263A");
    EXPECT_EQ(Cp437ToUtf8(0x1A), "\u2192");
    EXPECT_EQ(Cp437ToUtf8(0x7F), "\u2302");
    EXPECT_EQ(Cp437ToUtf8(0x80), "\u00C7");
    EXPECT_EQ(Cp437ToUtf8(0xB0), "\u2591");
    EXPECT_EQ(Cp437ToUtf8(0xC9), "\u2554");
    EXPECT_EQ(Cp437ToUtf8(0xDB), "\u2588");
    EXPECT_EQ(Cp437ToUtf8(0xE1), "\u00DF");
    EXPECT_EQ(Cp437ToUtf8(0xFE), "\u25A0");
    EXPECT_EQ(Cp437ToUtf8(0xFF), "\u00A0");
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int b = 0; b < 256; ++b) {
        std::string s = Cp437ToUtf8(uint8_t(b));
        ASSERT_FALSE(s.empty()) << b;
        ASSERT_FALSE(s.size() == 1 && uint8_t(s[0]) < 0x20) << "control byte out for " << b;
    }
}

// The low four bits are the foreground, the next three the background, the top bit blink. 0x9C is
// thus light red (91) on blue (44) with blink (5). PC colours number blue 1 and red 4, ANSI the
// reverse.
TEST(Renderer, FullDrawColoursEveryCell) {
    ScreenReset();
    ScreenPutCell(1, 1, 'A', 0x1E);  // yellow on blue
    ScreenPutCell(1, 2, 'B', 0x9C);  // blinking light red on blue
    ScreenPutCell(1, 3, 'C', 0x04);  // red on black
    std::string out = RenderDiff(nullptr, ScreenCurrent());
    EXPECT_NE(out.find("\x1b[0;93;44mA"), std::string::npos);
    EXPECT_NE(out.find("\x1b[0;91;44;5mB"), std::string::npos);
    EXPECT_NE(out.find("\x1b[0;31;40mC"), std::string::npos);
    EXPECT_EQ(Count(out, "\x1b[0;37;40m"), 1u) << "one colour change for the whole grey rest";
}

TEST(Renderer, DiffRedrawsOnlyChangedCells) {
    ScreenReset();
    ScreenConsoleWrite("\x1b[2;1Hunchanged line\x1b[20;1Hmore");
    ScreenPage before = ScreenCurrent();
    ScreenPutCell(5, 10, 'X', 0x0F);
    ScreenPutCell(5, 11, 'Y', 0x0F);
    ScreenPutCell(12, 40, 'Z', 0x07);
    ScreenSetCursor(7, 3);
    std::string out = RenderDiff(&before, ScreenCurrent());

    EXPECT_NE(out.find("\x1b[5;10H\x1b[0;97;40mXY"), std::string::npos) << "adjacent cells in one run";
    EXPECT_NE(out.find("\x1b[12;40H\x1b[0;37;40mZ"), std::string::npos);
    EXPECT_EQ(out.find("unchanged"), std::string::npos);
    EXPECT_EQ(out.find("more"), std::string::npos);
    // The changed text has no capital H, so each H found ends a cursor move.
    EXPECT_EQ(Count(out, "H"), 3u) << out;  // two runs and the final cursor
    EXPECT_EQ(out.rfind("\x1b[7;3H"), out.size() - std::string("\x1b[7;3H\x1b[?25h").size());
}

// A cursor that moved over unchanged cells costs its position alone, without the show-cursor
// sequence that ends a redraw.
TEST(Renderer, NothingChangedSendsNothing) {
    ScreenReset();
    ScreenConsoleWrite("text");
    ScreenPage before = ScreenCurrent();
    EXPECT_EQ(RenderDiff(&before, ScreenCurrent()), "");
    ScreenSetCursor(10, 10);
    EXPECT_EQ(RenderDiff(&before, ScreenCurrent()), "\x1b[10;10H");
}

// The character stays Q, so a comparison of characters alone would miss this change: 0x70 swaps to
// black (30) on grey (47).
TEST(Renderer, AttributeOnlyChangeIsRedrawn) {
    ScreenReset();
    ScreenPutCell(3, 3, 'Q', 0x07);
    ScreenPage before = ScreenCurrent();
    ScreenPutCell(3, 3, 'Q', 0x70);
    std::string out = RenderDiff(&before, ScreenCurrent());
    EXPECT_NE(out.find("\x1b[3;3H\x1b[0;30;47mQ"), std::string::npos);
}

}  // namespace
