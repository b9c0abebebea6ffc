/*
 * Checks the page kept in memory by writing byte streams to ScreenConsoleWrite and reading back
 * cells, colour and cursor. The page, its scrolling window, the current colour and any unfinished
 * sequence are shared by the whole process, so the fixture resets them before each test. The last
 * two tests feed AnsiFeed directly, with a parser of their own, to see the actions it returns and
 * the bytes each came from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "terminal/ansi_parser.h"
#include "terminal/local_screen.h"

namespace {

// Rows and columns count from 1 and both ends are included. Colours are left out, so tests that
// care about them read the cell itself.
std::string RowText(int row, int from = 1, int to = ScreenCols) {
    std::string s;
    for (int c = from; c <= to; ++c) s += char(ScreenGetCell(row, c).ch);
    return s;
}

class AnsiScreen : public ::testing::Test {
protected:
    void SetUp() override { ScreenReset(); }
};

TEST_F(AnsiScreen, PositioningIsOneBasedWithMissingParametersOne) {
    ScreenConsoleWrite("\x1b[5;10HA");
    EXPECT_EQ(ScreenGetCell(5, 10).ch, 'A');
    ScreenConsoleWrite("\x1b[3;4fB");
    EXPECT_EQ(ScreenGetCell(3, 4).ch, 'B');
    ScreenConsoleWrite("\x1b[HC");
    EXPECT_EQ(ScreenGetCell(1, 1).ch, 'C');
    // An empty first parameter counts as 1 and does not shift the 7 into its place.
    ScreenConsoleWrite("\x1b[;7HD");
    EXPECT_EQ(ScreenGetCell(1, 7).ch, 'D');
    // Positions past the page are held at its last row and column.
    ScreenConsoleWrite("\x1b[99;99H");
    EXPECT_EQ(ScreenCursorRow(), 25);
    EXPECT_EQ(ScreenCursorCol(), 80);
}

struct SgrCase {
    std::string bytes;
    uint8_t attr;
};

TEST_F(AnsiScreen, SgrMapsAnsiColoursToPcAttributes) {
    // The attribute holds the foreground in the low four bits (8 is bright), the background in the
    // next three, and blink in 0x80. ANSI and the PC number red and blue the other way round:
    // 1;33;44 is yellow 3, PC 6, plus 8 for bright, on blue 4, PC 1, hence 0x1E.
    const SgrCase cases[] = {
        {"\x1b[0m", 0x07},
        {"\x1b[1;33;44m", 0x1E},               // yellow on blue
        {"\x1b[0;37;40m", 0x07},
        {"\x1b[0;31;42m", 0x24},               // red (PC 4) on green (PC 2)
        {"\x1b[0;34;41m", 0x41},               // blue (PC 1) on red (PC 4)
        {"\x1b[0;36;45m", 0x53},               // cyan (PC 3) on magenta (PC 5)
        {"\x1b[5;33;44m", 0x96},               // blink, not bright
        {"\x1b[1;33;44m\x1b[5;33;44m", 0x9E},  // bright and blinking: 5 keeps bold
        {"\x1b[1;5;37;40m\x1b[0m", 0x07},
        {"\x1b[0;1;30m", 0x08},
        {"\x1b[m", 0x07},
        {"\x1b[0;32;40m\x1b[7m", 0x20},        // reverse
    };
    for (const SgrCase& c : cases) {
        // Colour lasts from one write to the next. The case starting with 5 has no 0 of its own
        // and would keep what the case before it set.
        ScreenReset();
        ScreenConsoleWrite(c.bytes);
        // Cast to int so that a failure prints numbers, and the first Escape is cut off so that
        // the message does not act on the terminal showing it.
        EXPECT_EQ(int(ScreenAttr()), int(c.attr)) << c.bytes.substr(1);
    }
}

TEST_F(AnsiScreen, PrintedCellsTakeTheCurrentColour) {
    ScreenConsoleWrite("\x1b[1;33;44mHi");
    EXPECT_EQ(ScreenGetCell(1, 1), (ScreenCell{'H', 0x1E}));
    EXPECT_EQ(ScreenGetCell(1, 2), (ScreenCell{'i', 0x1E}));
    EXPECT_EQ(ScreenCursorCol(), 3);
}

TEST_F(AnsiScreen, ClearFillsTheWindowInTheCurrentColourAndHomesToItsTop) {
    ScreenPutCell(24, 1, 'S', 0x70);  // status line below the window
    ScreenSetWindow(1, 23);
    ScreenConsoleWrite("\x1b[10;10Hx\x1b[0;37;44m\x1b[2J");
    // 37;44 gives white 7 on blue 1, so the blanks carry 0x17 and not the default colour. Row 24
    // lies outside the window and keeps its cell.
    EXPECT_EQ(ScreenGetCell(10, 10), (ScreenCell{' ', 0x17}));
    EXPECT_EQ(ScreenGetCell(23, 80), (ScreenCell{' ', 0x17}));
    EXPECT_EQ(ScreenGetCell(24, 1), (ScreenCell{'S', 0x70}));
    EXPECT_EQ(ScreenCursorRow(), 1);
    EXPECT_EQ(ScreenCursorCol(), 1);

    // A form feed clears and homes as 2J does.
    ScreenConsoleWrite("\x1b[5;5Hy\x1b[0m\f");
    EXPECT_EQ(ScreenGetCell(5, 5), (ScreenCell{' ', 0x07}));
    EXPECT_EQ(ScreenCursorRow(), 1);
}

TEST_F(AnsiScreen, EraseToEndOfLineKeepsTheStart) {
    // The erase starts at the cursor's own cell, column 3, and runs to column 80 in black on
    // white, 0x70. It leaves the cursor where it was, which the second part checks.
    ScreenConsoleWrite("\x1b[2;1Habcdef\x1b[2;3H\x1b[0;30;47m\x1b[K");
    EXPECT_EQ(RowText(2, 1, 3), "ab ");
    EXPECT_EQ(ScreenGetCell(2, 3).attr, 0x70);
    EXPECT_EQ(ScreenGetCell(2, 80).attr, 0x70);
    EXPECT_EQ(ScreenGetCell(2, 2).attr, 0x07);
    ScreenConsoleWrite("\x1b[3;1Hxyz\x1b[3;2H\x1b[0K");
    EXPECT_EQ(RowText(3, 1, 3), "x  ");
    EXPECT_EQ(ScreenCursorCol(), 2);
}

TEST_F(AnsiScreen, LineFeedScrollsOnlyInsideTheWindow) {
    ScreenSetWindow(1, 23);
    ScreenPutCell(24, 5, 'S', 0x70);
    // The line feed at row 23, the window's last, moves rows 1 to 23 up by one: "bottom" lands on
    // 22, row 23 is blank and "top" is gone.
    ScreenConsoleWrite("\x1b[1;1Htop\x1b[23;1Hbottom\r\n");
    EXPECT_EQ(RowText(22, 1, 6), "bottom");
    EXPECT_EQ(RowText(23, 1, 6), "      ");
    EXPECT_EQ(ScreenGetCell(24, 5).ch, 'S');
    EXPECT_EQ(ScreenCursorRow(), 23);
    EXPECT_EQ(ScreenCursorCol(), 1);
    EXPECT_NE(RowText(1, 1, 3), "top");  // the top line went away
}

TEST_F(AnsiScreen, PrintingAtColumn80WrapsAndScrollsAtTheBottom) {
    ScreenConsoleWrite("\x1b[4;79HABC");
    EXPECT_EQ(ScreenGetCell(4, 79).ch, 'A');
    EXPECT_EQ(ScreenGetCell(4, 80).ch, 'B');
    EXPECT_EQ(ScreenGetCell(5, 1).ch, 'C');
    EXPECT_EQ(ScreenCursorRow(), 5);
    EXPECT_EQ(ScreenCursorCol(), 2);

    ScreenSetWindow(1, 23);
    // The wrap happens as soon as column 80 is filled, not when the next character comes. So one Z
    // in the window's corner already scrolls, and is found on row 22.
    ScreenConsoleWrite("\x1b[23;80HZ");
    EXPECT_EQ(ScreenGetCell(22, 80).ch, 'Z');
    EXPECT_EQ(ScreenCursorRow(), 23);
    EXPECT_EQ(ScreenCursorCol(), 1);
}

TEST_F(AnsiScreen, ControlCharacters) {
    // Backspace moves without erasing: X replaces c, then Y replaces a after the return, giving
    // "YbX". At column 1 it does not move at all.
    ScreenConsoleWrite("abc\bX\rY\a\a");
    EXPECT_EQ(RowText(1, 1, 3), "YbX");
    EXPECT_EQ(ScreenBellCount(), 2);
    ScreenConsoleWrite("\r\b");
    EXPECT_EQ(ScreenCursorCol(), 1);
    ScreenConsoleWrite("\x01\xdb");  // other bytes are code page 437 glyphs
    EXPECT_EQ(ScreenGetCell(1, 1).ch, 0x01);
    EXPECT_EQ(ScreenGetCell(1, 2).ch, 0xDB);
}

TEST_F(AnsiScreen, UnknownSequencesAreSwallowed) {
    // The write ends inside a sequence that the next one finishes. A leaves the cursor at column
    // 2, 20C moves it to 22, and B is printed there.
    ScreenConsoleWrite("\x1b[?25l\x1b[6n\x1b(B\x1b[1;2;3zA\x1b[");
    ScreenConsoleWrite("20CB");
    EXPECT_EQ(ScreenGetCell(1, 1).ch, 'A');
    EXPECT_EQ(ScreenGetCell(1, 22).ch, 'B');
    EXPECT_EQ(RowText(1, 2, 21), std::string(20, ' '));
}

// A write holding whole sequences may take them past the parser; the page
// must come out as when every byte goes through it.
TEST_F(AnsiScreen, AWriteComesOutAsTheSameBytesWrittenOneByOne) {
    // Chosen where a shortcut could part from the parser: empty and huge parameters, more than
    // sixteen of them, digit runs of 64 and 65, a CR inside a sequence, and a sequence left open
    // at the end.
    const std::string cases[] = {
        "\x1b[0;1;37;44m\x1b[2J\x1b[3;31Hab\x1b[5;37;40mc\x1b[;7fd\x1b[0me",
        "\x1b[7mrev\x1b[27;1;31m\x1b[99999;0Hx\x1b[;;;m\x1b[4Hy\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;"
        "16;17m17",
        "\x1b[" + std::string(64, '1') + "Hz\x1b[" + std::string(65, '2') + "mw\x1b[5\r;6Hv",
        "\x1b[?7h\x1b[2 q\x1b[3;3Ku\x1b[1;31",
    };
    for (const std::string& bytes : cases) {
        ScreenReset();
        for (char c : bytes) ScreenConsoleWrite(std::string(1, c));
        ScreenPage oneByOne;
        ScreenSave(oneByOne);
        // Read before the reset below, which would replace it.
        const uint8_t attr = ScreenAttr();
        ScreenReset();
        ScreenConsoleWrite(bytes);
        ScreenPage whole;
        ScreenSave(whole);
        EXPECT_TRUE(std::equal(&whole.cells[0][0], &whole.cells[0][0] + ScreenRows * ScreenCols,
                               &oneByOne.cells[0][0])) << bytes;
        EXPECT_EQ(whole.cursorRow, oneByOne.cursorRow) << bytes;
        EXPECT_EQ(whole.cursorCol, oneByOne.cursorCol) << bytes;
        EXPECT_EQ(ScreenAttr(), attr) << bytes;
    }
}

TEST_F(AnsiScreen, SaveAndRestoreThePage) {
    ScreenConsoleWrite("\x1b[1;31mred\x1b[7;7H");
    ScreenPage saved;
    ScreenSave(saved);
    ScreenConsoleWrite("\x1b[0m\x1b[2Jother");
    // Restoring brings back the cursor and the current colour as well as the cells. 1;31 is bright
    // 8 plus red 4, hence 0x0C.
    ScreenRestore(saved);
    EXPECT_EQ(RowText(1, 1, 3), "red");
    EXPECT_EQ(ScreenGetCell(1, 1).attr, 0x0C);
    EXPECT_EQ(ScreenCursorRow(), 7);
    EXPECT_EQ(ScreenAttr(), 0x0C);
}

TEST_F(AnsiScreen, DirectCellAccessOutsideThePageIsIgnored) {
    ScreenPutCell(0, 1, 'X', 0x4F);
    ScreenPutCell(26, 1, 'X', 0x4F);
    ScreenPutCell(1, 81, 'X', 0x4F);
    EXPECT_EQ(ScreenGetCell(0, 0), ScreenCell{});
    // Every row is checked because an unchecked write to column 81 of row 1 would land in row 2,
    // column 1.
    for (int r = 1; r <= ScreenRows; ++r) EXPECT_EQ(RowText(r), std::string(80, ' '));
}

TEST(AnsiParser, ReturnsActionsWithTheBytesTheyCameFrom) {
    AnsiParser parser;
    std::vector<AnsiAction> out;
    const std::string stream = "\x1b[12;34Hq\x1b[1;5m\x1b[?25l\x1b(B\x1b[3\r3m\x1b[1\x1b[2J";
    for (char c : stream) {
        AnsiAction action;
        // AnsiFeed returns true only for a byte that yields an action, so the others add nothing
        // to the list.
        if (AnsiFeed(parser, uint8_t(c), action)) out.push_back(action);
    }
    // Must hold before the indexing below. The abandoned "\x1b[1" yields no action, which leaves
    // eight.
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[0].kind, AnsiAction::CursorTo);
    EXPECT_EQ(out[0].params, (std::vector<int>{12, 34}));
    EXPECT_EQ(out[0].bytes, "\x1b[12;34H");
    EXPECT_EQ(out[1].kind, AnsiAction::Print);
    EXPECT_EQ(out[1].ch, 'q');
    EXPECT_EQ(out[2].kind, AnsiAction::Sgr);
    EXPECT_EQ(out[2].params, (std::vector<int>{1, 5}));
    EXPECT_EQ(out[3].kind, AnsiAction::Unknown);
    EXPECT_EQ(out[3].bytes, "\x1b[?25l");
    EXPECT_EQ(out[4].kind, AnsiAction::Unknown);
    EXPECT_EQ(out[4].bytes, "\x1b(B");
    // A control inside a sequence acts at once; the sequence goes on.
    EXPECT_EQ(out[5].kind, AnsiAction::CarriageReturn);
    EXPECT_EQ(out[6].bytes, "\x1b[33m");
    // An escape abandons the sequence it interrupts.
    EXPECT_EQ(out[7].bytes, "\x1b[2J");
}

// A runaway sequence is handed out as it comes, to its end, so that a
// terminal given its start gets the rest before anything else.
TEST(AnsiParser, ASequenceTooLongToHoldIsHandedOutToItsEnd) {
    AnsiParser parser;
    std::string handed;
    const std::string stream = "\x1b[" + std::string(200, '1') + "\nm" + "x";
    for (char c : stream) {
        AnsiAction action;
        // The final 'x' is ordinary text and left out, so what was handed out must equal the
        // stream less its last byte. The line feed in the middle has to appear in its place.
        if (AnsiFeed(parser, uint8_t(c), action) && action.kind != AnsiAction::Print) {
            EXPECT_TRUE(AnsiHandingOut(parser) || action.bytes == "m");
            handed += action.bytes;
        }
    }
    EXPECT_EQ(handed, stream.substr(0, stream.size() - 1));
    EXPECT_FALSE(AnsiHandingOut(parser));
}

}  // namespace
