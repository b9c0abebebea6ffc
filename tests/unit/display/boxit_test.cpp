// DrawBox's cells (frames, titles, fill, shadows), DrawBigText, MakeAttribute.
#include "display_fixture.h"

namespace {

// Expands (count, code) runs into a row: {{1, 218}, {2, 196}, {1, 191}} gives four bytes. Codes
// above 127 become char the same way as in PageText, so both strings compare byte for byte.
std::string Cells(std::initializer_list<std::pair<int, uint8_t>> runs) {
    std::string s;
    for (auto [count, ch] : runs) s.append(static_cast<size_t>(count), static_cast<char>(ch));
    return s;
}

void Paint(int row, int fromCol, int toCol, uint8_t ch, uint8_t attr) {
    for (int col = fromCol; col <= toCol; ++col) ScreenPutCell(row, col, ch, attr);
}

}  // namespace

// The inside width is W = right - left - 1, so columns 10 to 30 give 19. A title needs its length
// plus four cells for brackets and blanks: HELLO takes 9 of 19 and leaves 5 on either side; of 20
// it leaves 11, and the odd cell goes right. Sixteen characters would need 20 cells, so the whole
// title is dropped, not cut.
TEST_F(DisplayTest, TitleArithmetic) {
    struct Case {
        const char* name;
        int16_t right;
        std::string title, topRow;
    };
    const Case cases[] = {
        {"W=19", 30, "HELLO",
         Cells({{1, 201}, {5, 205}, {1, 181}}) + " HELLO " + Cells({{1, 198}, {5, 205}, {1, 187}})},
        {"W=20, odd rest", 31, "HELLO",
         Cells({{1, 201}, {5, 205}, {1, 181}}) + " HELLO " + Cells({{1, 198}, {6, 205}, {1, 187}})},
        {"W-4 characters fit", 30, std::string(15, 'T'),
         Cells({{1, 201}, {1, 181}}) + " " + std::string(15, 'T') + " " + Cells({{1, 198}, {1, 187}})},
        {"W-3 characters are dropped", 30, std::string(16, 'T'), Cells({{1, 201}, {19, 205}, {1, 187}})},
        {"no title", 30, "", Cells({{1, 201}, {19, 205}, {1, 187}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh page for the next case, since a longer row of the previous one would otherwise
        // still stand there.
        SetUp();
        DrawBox(2, 10, 6, c.right, 2, 14, 1, 0, 0, ' ', 8, c.title, 15, 4);
        EXPECT_EQ(PageText(2, 10, static_cast<int>(c.topRow.size())), c.topRow);
        EXPECT_EQ(ScreenGetCell(2, c.right + 1).ch, ' ');
        // The first blank of the expected row is the one before the title; a row without a title
        // has none. For W=19 it is index 7, so cells 7 to 13 are 15 on 4 (0x4F), while the
        // brackets keep the frame's 0x1E.
        const size_t titleAt = c.topRow.find(' ');
        for (int i = 0; i < static_cast<int>(c.topRow.size()); ++i) {
            const bool inTitle = titleAt != std::string::npos && i >= static_cast<int>(titleAt) &&
                                 i < static_cast<int>(titleAt + c.title.size() + 2);
            EXPECT_EQ(ScreenGetCell(2, 10 + i).attr, inTitle ? 0x4F : 0x1E) << "cell " << i;
        }
    }
}

// Style numbers without line characters, tried with 0 and 9, still draw a frame, but of blanks.
TEST_F(DisplayTest, FrameStyles) {
    struct Case {
        int16_t style;
        uint8_t tl, tr, bl, br, v, h;
    };
    const Case cases[] = {{1, 218, 191, 192, 217, 179, 196}, {2, 201, 187, 200, 188, 186, 205},
                          {3, 214, 183, 211, 189, 186, 196}, {4, 213, 184, 212, 190, 179, 205},
                          {0, ' ', ' ', ' ', ' ', ' ', ' '},  {9, ' ', ' ', ' ', ' ', ' ', ' '}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        SetUp();
        // Row 3 is filled first so that blank side lines show up as overwritten cells.
        Paint(3, 1, 80, 'x', 0x07);
        DrawBox(2, 5, 4, 8, c.style, 7, 1, 0, 0, ' ', 8, "", 0, 0);
        EXPECT_EQ(PageText(2, 5, 4), Cells({{1, c.tl}, {2, c.h}, {1, c.tr}}));
        EXPECT_EQ(PageText(3, 5, 4), Cells({{1, c.v}, {2, 'x'}, {1, c.v}}));
        EXPECT_EQ(PageText(4, 5, 4), Cells({{1, c.bl}, {2, c.h}, {1, c.br}}));
        EXPECT_EQ(ScreenGetCell(3, 5).attr, 0x17);
    }
}

// A fill pair of 0 on 0 means no fill, even though a fill character is passed. With 14 on 1 the
// cells strictly inside the frame, columns 11 to 29, get 1 * 16 + 14 = 0x1E.
TEST_F(DisplayTest, FillOrLeaveTheInterior) {
    Paint(4, 1, 80, 'X', 0x2A);
    DrawBox(2, 10, 6, 30, 1, 7, 0, 0, 0, 176, 8, "", 0, 0);
    EXPECT_EQ(ScreenGetCell(4, 15), (ScreenCell{'X', 0x2A}));
    EXPECT_EQ(ScreenAttr(), 0x0F);

    DrawBox(2, 10, 6, 30, 1, 7, 0, 14, 1, 176, 8, "", 0, 0);
    for (int row = 3; row <= 5; ++row) {
        EXPECT_EQ(ScreenGetCell(row, 11), (ScreenCell{176, 0x1E}));
        EXPECT_EQ(ScreenGetCell(row, 29), (ScreenCell{176, 0x1E}));
    }
    EXPECT_EQ(ScreenGetCell(4, 31), (ScreenCell{'X', 0x2A}));
    EXPECT_EQ(ScreenAttr(), 0x1E);  // the local colour stays at the fill's
}

// The caller gets ANSI colour numbers: 14 is bright plus 6, sent as 1 and 33, and background 1
// becomes 44. The right side needs a cursor position of its own because the unfilled interior is
// skipped.
TEST_F(DisplayTest, BoxGoesToTheCallerToo) {
    DrawBox(2, 10, 4, 13, 1, 14, 1, 0, 0, ' ', 8, "", 0, 0);
    const std::string sent = Sent();
    const std::string topEdge = E + "[2;10f" + E + "[1;33;44m" + Cells({{1, 218}, {2, 196}, {1, 191}});
    EXPECT_EQ(sent.substr(0, topEdge.size()), topEdge);
    EXPECT_NE(sent.find(E + "[3;13f" + E + "[1;33;44m" + Cells({{1, 179}})), std::string::npos);
    EXPECT_NE(sent.find(E + "[4;10f"), std::string::npos);
}

// The shadow recolours the cells already on the page: z stays, and 14 on 1 becomes 6 on the
// shadow's background 0. It takes two columns on the right, starting one row below the top edge,
// and row 7 from two columns in, 12 to 32.
TEST_F(DisplayTest, ShadowReadsThePageBack) {
    // Box rows 2-6, columns 10-30: W = 19.
    for (int row = 2; row <= 8; ++row) Paint(row, 1, 80, 'z', 0x1E);
    DrawBox(2, 10, 6, 30, 1, 7, 0, 0, 0, ' ', 0, "", 0, 0);
    for (int row = 3; row <= 6; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(ScreenGetCell(row, 31), (ScreenCell{'z', 0x06}));
        EXPECT_EQ(ScreenGetCell(row, 32), (ScreenCell{'z', 0x06}));
        EXPECT_EQ(ScreenGetCell(row, 33), (ScreenCell{'z', 0x1E}));
    }
    EXPECT_EQ(ScreenGetCell(2, 31), (ScreenCell{'z', 0x1E}));
    EXPECT_EQ(ScreenGetCell(7, 11), (ScreenCell{'z', 0x1E}));
    EXPECT_EQ(ScreenGetCell(7, 12), (ScreenCell{'z', 0x06}));
    EXPECT_EQ(ScreenGetCell(7, 32), (ScreenCell{'z', 0x06}));
    EXPECT_EQ(ScreenGetCell(7, 33), (ScreenCell{'z', 0x1E}));
    EXPECT_EQ(ScreenGetCell(8, 20), (ScreenCell{'z', 0x1E}));
}

// Both shadow cells of a row share one foreground, dimmed from the outer cell. The yellow in
// column 11 would give 6 by itself, but with 9 in column 12 both cells become 0x31.
TEST_F(DisplayTest, ShadowDimsTheLastCellsForeground) {
    const std::pair<uint8_t, uint8_t> dimming[] = {{0, 8}, {7, 8}, {8, 8}, {9, 1}, {14, 6}, {15, 7}};
    for (auto [fg, dimmed] : dimming) {
        SCOPED_TRACE(static_cast<int>(fg));
        SetUp();
        ScreenPutCell(3, 11, 'a', 0x0E);
        ScreenPutCell(3, 12, 'b', fg);
        DrawBox(2, 5, 4, 10, 1, 7, 0, 0, 0, ' ', 3, "", 0, 0);
        EXPECT_EQ(ScreenGetCell(3, 11), (ScreenCell{'a', static_cast<uint8_t>(0x30 | dimmed)}));
        EXPECT_EQ(ScreenGetCell(3, 12), (ScreenCell{'b', static_cast<uint8_t>(0x30 | dimmed)}));
    }
}

TEST_F(DisplayTest, ShadowEightDrawsNone) {
    for (int row = 2; row <= 8; ++row) Paint(row, 1, 80, 'z', 0x1E);
    ScreenPage before;
    ScreenSave(before);
    DrawBox(2, 10, 6, 30, 1, 7, 0, 0, 0, ' ', 8, "", 0, 0);
    for (int row = 2; row <= 8; ++row)
        for (int col = 31; col <= 80; ++col) EXPECT_EQ(ScreenGetCell(row, col), before.cells[row - 1][col - 1]);
    // Row 7 is where the lower shadow would lie. Saved cells count from 0 and screen positions
    // from 1, hence cells[6].
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(ScreenGetCell(7, col), before.cells[6][col - 1]);
}

// The first box leaves one column for its shadow, and its lower shadow would fall on row 24, below
// the session's 23 rows, so the S line must survive. The second has no room beside it, yet the row
// below is still dimmed.
TEST_F(DisplayTest, ShadowAtThePageEdges) {
    ShowText("top", 7, 0, 0, 0, 1, 1, 0, 0, 0, 0);
    Paint(24, 1, 80, 'S', 0x70);
    ScreenPutCell(10, 80, 'q', 0x0F);
    DrawBox(18, 60, 23, 79, 1, 7, 0, 0, 0, ' ', 0, "", 0, 0);  // one cell right of it
    DrawBox(5, 70, 9, 80, 1, 7, 0, 0, 0, ' ', 0, "", 0, 0);    // none right of it
    EXPECT_EQ(ScreenGetCell(19, 80).attr, 0x08);
    EXPECT_EQ(ScreenGetCell(6, 80), (ScreenCell{179, 0x07}));
    EXPECT_EQ(ScreenGetCell(10, 80), (ScreenCell{'q', 0x07}));  // below it, dimmed
    EXPECT_EQ(ScreenGetCell(23, 60).ch, 192);  // the bottom edge is not overwritten
    EXPECT_EQ(PageText(24, 1, 80), std::string(80, 'S'));
    EXPECT_EQ(ScreenGetCell(24, 1).attr, 0x70);
    EXPECT_EQ(PageText(1, 1, 3), "top");
}

TEST_F(DisplayTest, BigTextPatterns) {
    const uint8_t e[8] = {0xFE, 0x62, 0x68, 0x78, 0x68, 0x62, 0xFE, 0x00};
    const uint8_t bang[8] = {0x18, 0x3C, 0x3C, 0x18, 0x18, 0x00, 0x18, 0x00};
    EXPECT_TRUE(std::equal(e, e + 8, BigFontGlyph('E')));
    EXPECT_TRUE(std::equal(bang, bang + 8, BigFontGlyph('!')));
    // A code without a pattern still yields eight readable bytes, all zero.
    const uint8_t* high = BigFontGlyph(200);
    EXPECT_TRUE(std::all_of(high, high + 8, [](uint8_t b) { return b == 0; }));
}

// An empty fill string means the solid block 219. Glyphs are 8 by 8 cells, so six characters from
// column 20 end at 20 + 6 * 8 - 1 = 67.
TEST_F(DisplayTest, BigTextErrorBlock) {
    DrawBigText("ERROR!", "", 8, 20, 0x4F);
    int set = 0;
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            const ScreenCell cell = ScreenGetCell(row, col);
            if (cell == ScreenCell{}) continue;
            ++set;
            EXPECT_EQ(cell, (ScreenCell{219, 0x4F})) << row << "," << col;
            EXPECT_TRUE(row >= 8 && row <= 15 && col >= 20 && col <= 67) << row << "," << col;
        }
    // Without a minimum the loop above would pass on an empty page too.
    EXPECT_GT(set, 100);
    // The highest bit of a glyph byte is the leftmost cell: 0xFE is 11111110, seven blocks and a
    // gap.
    EXPECT_EQ(PageText(8, 20, 8), Cells({{7, 219}, {1, ' '}}));   // E's top row
    EXPECT_EQ(PageText(9, 20, 8), Cells({{1, ' '}, {2, 219}, {3, ' '}, {1, 219}, {1, ' '}}));
    EXPECT_EQ(PageText(14, 60, 8), Cells({{3, ' '}, {2, 219}, {3, ' '}}));  // the dot of "!"
}

TEST_F(DisplayTest, BigTextFillAndEmptyText) {
    ScreenPutCell(3, 1, 'k', 0x07);
    DrawBigText("E", "#-", 1, 1, 0x0E);
    EXPECT_EQ(ScreenGetCell(1, 1), (ScreenCell{'#', 0x0E}));
    EXPECT_EQ(ScreenGetCell(3, 1), (ScreenCell{'k', 0x07}));  // clear bits leave cells
    ScreenPage before;
    ScreenSave(before);
    DrawBigText("", "#", 10, 10, 0x0E);
    DrawBigText("\xC8", "#", 10, 10, 0x0E);
    // Part of the first E fits at the corner; the second would begin at column 83, off the page.
    DrawBigText("EE", "#", 24, 75, 0x0E);  // clipped at the page's edges
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(ScreenGetCell(10, col), before.cells[9][col - 1]);
    EXPECT_EQ(ScreenGetCell(24, 75).ch, '#');
    EXPECT_EQ(Sent(), "");  // the sysop's page only
}

// Foregrounds 16 to 31 are 0 to 15 with the blink bit: 31 on 4 is 0x80 + 4 * 16 + 15 = 0xCF.
TEST(MakeAttribute, ColoursAndBlink) {
    const std::tuple<int16_t, int16_t, uint8_t> cases[] = {
        {31, 4, 0xCF}, {7, 0, 0x07}, {14, 1, 0x1E}, {16, 0, 0x80}, {15, 7, 0x7F}, {0, 7, 0x70}};
    for (auto [fg, bg, attr] : cases) EXPECT_EQ(MakeAttribute(fg, bg), attr) << fg << "," << bg;
}

// With left 30 and right 10 the inside width is 10 - 30 - 1 = -21, which must not end up as a
// length. The page is filled with z beforehand, so a blank found afterwards was written by
// DrawBox.
TEST_F(DisplayTest, ShadowOffThePageLeavesTheEdgeAlone) {
    struct Case {
        const char* name;
        int16_t top, left, bottom, right;
    };
    const Case cases[] = {{"left of column 1", 3, -6, 6, -2},
                          {"shadow row above row 1", -4, 10, 0, 20},
                          {"inverted corners", 6, 30, 3, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (int row = 1; row <= 23; ++row) Paint(row, 1, 80, 'z', 0x1E);
        DrawBox(c.top, c.left, c.bottom, c.right, 1, 7, 0, 0, 0, ' ', 0, "", 0, 0);
        // Only the frame lands on the page (pulled to its edge); a shadow of
        // cells that do not exist would read back as blanks.
        for (int row = 1; row <= 23; ++row)
            EXPECT_EQ(PageText(row, 1, 80).find(' '), std::string::npos) << "row " << row;
    }
}
