// ShowText: the bytes the caller receives, the cursor, and the sysop's page.
#include "display_fixture.h"

namespace {

// The bytes that close a coloured piece. ShowText sends them even after an empty piece, as the
// tables below spell out.
const std::string R = E + "[0m";
const std::string White = E + "[0;37;40m";  // 7 on 0, the tables' usual text pair

// One call of ShowText and what must come of it. The cases fill the members by position, so the
// order here is part of the table, and since bytes follows the three flags, a case has to write
// them out despite their defaults. endRow and endCol are DoorState's cursor afterwards.
struct ShowCase {
    const char* name;
    std::string text;
    int16_t fg, bg, blink, bell, row, col, centre, caseChange, markup;
    bool ansi = true, colour = true, markupOff = false;
    std::string bytes;
    int16_t endRow, endCol;
};

// A marker pair closes the running colour, shows its text in its own and reopens the old one, even
// with nothing left to show. Markers take no column: "^A^ and ^B^" from column 10 shows 7
// characters and ends at 17. A star makes the marker's colour dark and a percent sign makes it
// blink; with both, in either order, the 5 is sent without the bright sequence before it.
std::vector<ShowCase> Cases() {
    // Lengths around the limit of centring. 30 characters start at (80 - 30) / 2 = 25 and end at
    // 55; 79 and 80 would give 0 and are moved to column 1; 81 is not centred and keeps the column
    // it was given. The cursor stops at 80 in these long cases.
    const std::string x30(30, 'x'), x79(79, 'x'), x80(80, 'x'), x81(81, 'x');
    return {
        {"two red words", "^A^ and ^B^", 7, 1, 0, 0, 5, 10, 0, 0, 1, true, true, false,
         E + "[5;10f" + E + "[0;37;44m" + R + E + "[1;31;44mA" + R + E + "[0;37;44m and " +
             R + E + "[1;31;44mB" + R + E + "[0;37;44m" + R,
         5, 17},
        {"star prefix is dark", "*@word@", 7, 0, 0, 0, 1, 1, 0, 0, 1, true, true, false,
         E + "[1;1f" + White + R + E + "[0;36;40mword" + R + White + R, 1, 5},
        {"percent star blinks dark", "%*@word@", 7, 0, 0, 0, 1, 1, 0, 0, 1, true, true, false,
         E + "[1;1f" + White + R + E + "[5;36;40mword" + R + White + R, 1, 5},
        {"star percent blinks dark", "*%@word@", 7, 0, 0, 0, 1, 1, 0, 0, 1, true, true, false,
         E + "[1;1f" + White + R + E + "[5;36;40mword" + R + White + R, 1, 5},
        {"percent blinks bright", "%@word@", 7, 0, 0, 0, 1, 1, 0, 0, 1, true, true, false,
         E + "[1;1f" + White + R + E + "[1;36;40m" + E + "[5;36;40mword" + R + White + R, 1, 5},
        {"lone marker stays", "a @ b", 7, 0, 0, 0, 1, 1, 0, 0, 1, true, true, false,
         E + "[1;1f" + White + "a @ b" + R, 1, 6},
        {"third marker without partner", "x @y@ @", 7, 0, 0, 0, 1, 1, 0, 0, 1, true, true, false,
         E + "[1;1f" + White + "x " + R + E + "[1;36;40my" + R + White + " @" + R, 1, 6},
        {"inner segment", "^a @b@ c^", 7, 0, 0, 0, 1, 1, 0, 0, 1, true, true, false,
         E + "[1;1f" + White + R + E + "[1;31;40ma " + R + E + "[1;36;40mb" + R + White +
             " c" + R + White + R,
         1, 6},
        {"every marker colour", "~a~`b`|c|{d{}e}*~f~", 7, 0, 0, 0, 1, 1, 0, 0, 1, true, true, false,
         E + "[1;1f" + White + R + E + "[1;34;40ma" + R + White + R + E + "[1;32;40mb" + R +
             White + R + E + "[1;35;40mc" + R + White + R + E + "[1;33;40md" + R + White + R +
             E + "[1;37;40me" + R + White + R + E + "[0;34;40mf" + R + White + R,
         1, 7},
        {"markup argument 0", "^A^", 7, 0, 0, 0, 1, 1, 0, 0, 0, true, true, false,
         E + "[1;1f" + White + "^A^" + R, 1, 4},
        {"MarkupOff shows markers", "^A^", 7, 0, 0, 0, 1, 1, 0, 0, 1, true, true, true,
         E + "[1;1f" + White + "^A^" + R, 1, 4},
        {"no ANSI: plain copy only", "^A^ and ^B^", 7, 1, 0, 0, 5, 10, 0, 0, 1, false, true, false,
         "A and B", 5, 17},
        {"no ANSI with bell", "^A^ and ^B^", 7, 1, 0, 1, 5, 10, 0, 0, 1, false, true, false,
         "A and B\a", 5, 17},
        {"no colour: plain copy, positioned", "^A^ x", 14, 1, 1, 0, 2, 3, 0, 0, 1, true, false, false,
         E + "[2;3fA x" + R, 2, 6},
        {"blink on bright colour", "hi", 14, 1, 1, 0, 1, 1, 0, 0, 0, true, true, false,
         E + "[1;1f" + E + "[1;33;44m" + E + "[5;33;44mhi" + R, 1, 3},
        {"blink on dark colour", "hi", 2, 0, 1, 0, 1, 1, 0, 0, 0, true, true, false,
         E + "[1;1f" + E + "[5;32;40mhi" + R, 1, 3},
        {"bell after the text", "hi", 7, 0, 0, 1, 1, 1, 0, 0, 0, true, true, false,
         E + "[1;1f" + White + "hi" + R + "\a", 1, 3},
        {"colours out of range", "hi", 20, 9, 0, 0, 1, 1, 0, 0, 0, true, true, false,
         E + "[1;1f" + E + "[1;37;40mhi" + R, 1, 3},
        {"centre 30", x30, 7, 0, 0, 0, 3, 0, 1, 0, 0, true, true, false,
         E + "[3;25f" + White + x30 + R, 3, 55},
        {"centre 79", x79, 7, 0, 0, 0, 3, 0, 1, 0, 0, true, true, false,
         E + "[3;1f" + White + x79 + R, 3, 80},
        {"centre 80", x80, 7, 0, 0, 0, 3, 0, 1, 0, 0, true, true, false,
         E + "[3;1f" + White + x80 + R, 3, 80},
        {"centre 81 is not centred", x81, 7, 0, 0, 0, 3, 5, 1, 0, 0, true, true, false,
         E + "[3;5f" + White + x81 + R, 3, 80},
        {"centre counts the plain copy", "^" + x30 + "^", 7, 0, 0, 0, 3, 0, 1, 0, 1, true, true, false,
         E + "[3;25f" + White + R + E + "[1;31;40m" + x30 + R + White + R, 3, 55},
        {"upper case", "abc", 7, 0, 0, 0, 1, 1, 0, 1, 0, true, true, false,
         E + "[1;1f" + White + "ABC" + R, 1, 4},
        {"lower case", "AbC", 7, 0, 0, 0, 1, 1, 0, -1, 0, true, true, false,
         E + "[1;1f" + White + "abc" + R, 1, 4},
        {"NUL and bytes 128-255 pass, case leaves them", std::string("a\0\x82^\xC8^z", 7), 7, 0,
         0, 0, 2, 1, 0, 1, 1, true, true, false,
         E + "[2;1f" + White + std::string("A\0\x82", 3) + R + E + "[1;31;40m\xC8" + R + White +
             "Z" + R,
         2, 6},
        {"row and column kept in range", "hi", 7, 0, 0, 0, 30, 90, 0, 0, 0, true, true, false,
         E + "[23;80f" + White + "hi" + R, 23, 80},
        {"negative row and column", "hi", 7, 0, 0, 0, -4, -32768, 0, 0, 0, true, true, false,
         E + "[1;1f" + White + "hi" + R, 1, 3},
    };
}

}  // namespace

TEST_F(DisplayTest, ShowTextBytesAndCursor) {
    // A copy of the case, because ShowText may change the string it is handed.
    for (ShowCase c : Cases()) {
        SCOPED_TRACE(c.name);
        SetUp();
        DoorState.AnsiEnabled = c.ansi;
        SessionInfo.ColorWanted = c.colour;
        DoorState.MarkupOff = c.markupOff;
        // The fixed 0 is the newline argument, which has a test of its own below.
        ShowText(c.text, c.fg, c.bg, c.blink, c.bell, c.row, c.col, 0, c.centre,
                 c.caseChange, c.markup);
        EXPECT_EQ(Sent(), c.bytes);
        EXPECT_EQ(DoorState.CursorRow, c.endRow);
        EXPECT_EQ(DoorState.CursorCol, c.endCol);
        // MarkupOff holds for a single text: the case that sets it finds it cleared after the
        // call.
        EXPECT_FALSE(DoorState.MarkupOff);
    }
}

// The change is made in the caller's own string, not in a copy: 1 raises, -1 lowers, and another
// value such as 2 leaves it as it is.
TEST_F(DisplayTest, CaseChangesTheCallersText) {
    std::string text = "Mixed Case";
    ShowText(text, 7, 0, 0, 0, 1, 1, 0, 0, 1, 0);
    EXPECT_EQ(text, "MIXED CASE");
    ShowText(text, 7, 0, 0, 0, 1, 1, 0, 0, -1, 0);
    EXPECT_EQ(text, "mixed case");
    ShowText(text, 7, 0, 0, 0, 1, 1, 0, 0, 2, 0);
    EXPECT_EQ(text, "mixed case");
}

// Zero means "where the last text ended", for row and column separately. "abc" from column 10
// leaves the cursor at 13 and "de" moves it to 15; the last call then names row 7 but still
// continues at column 15.
TEST_F(DisplayTest, RowAndColumnZeroContinue) {
    ShowText("abc", 7, 0, 0, 0, 5, 10, 0, 0, 0, 0);
    Sent();
    ShowText("de", 7, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Sent(), E + "[5;13f" + White + "de" + R);
    ShowText("f", 7, 0, 0, 0, 7, 0, 0, 0, 0, 0);
    EXPECT_EQ(Sent(), E + "[7;15f" + White + "f" + R);
    EXPECT_EQ(DoorState.CursorCol, 16);
}

// The line end follows the colour reset, and the cursor goes to column 1 of the next row.
TEST_F(DisplayTest, NewlineArgumentEndsTheLine) {
    ShowText("abc", 7, 0, 0, 0, 5, 10, 1, 0, 0, 0);
    EXPECT_EQ(Sent(), E + "[5;10f" + White + "abc" + R + "\r\n");
    EXPECT_EQ(DoorState.CursorRow, 6);
    EXPECT_EQ(DoorState.CursorCol, 1);
}

// 75 + 10 would be 85; the cursor column is held at the last one of the row.
TEST_F(DisplayTest, ColumnStopsAt80) {
    ShowText("0123456789", 7, 0, 0, 0, 1, 75, 0, 0, 0, 0);
    EXPECT_EQ(DoorState.CursorCol, 80);
}

// In local mode the text reaches the page without a single counted operation on the line.
TEST_F(DisplayTest, RoutingFollowsLocalModeAndLocalDisplay) {
    DoorState.LocalMode = true;
    ShowText("local", 7, 0, 0, 0, 2, 1, 0, 0, 0, 0);
    EXPECT_EQ(line->calls, 0);
    EXPECT_EQ(PageText(2, 1, 5), "local");

    // The page is kept with the local display off too: the sysop's
    // terminal shows it blank.
    DoorState.LocalMode = false;
    SessionInfo.LocalDisplay = false;
    ShowText("remote", 7, 0, 0, 0, 3, 1, 0, 0, 0, 0);
    EXPECT_NE(Sent().find("remote"), std::string::npos);
    EXPECT_EQ(PageText(3, 1, 6), "remote");
}

// The same markup as in the byte tables, seen as attributes: background times 16 plus foreground,
// so light red 12 on 1 is 0x1C.
TEST_F(DisplayTest, LocalPageGetsCellsAndColours) {
    ShowText("^A^ and ^B^", 7, 1, 0, 1, 5, 10, 0, 0, 0, 1);
    EXPECT_EQ(PageText(5, 10, 7), "A and B");
    EXPECT_EQ(ScreenGetCell(5, 10).attr, 0x1C);  // light red on blue
    EXPECT_EQ(ScreenGetCell(5, 11).attr, 0x17);  // the text's own white on blue
    EXPECT_EQ(ScreenGetCell(5, 16).attr, 0x1C);
    EXPECT_EQ(ScreenGetCell(5, 17).ch, ' ');
    EXPECT_EQ(ScreenBellCount(), 0);  // the bell is the caller's only
    EXPECT_EQ(ScreenAttr(), 0x0F);

    // Blink adds 0x80: bright white 15 on 0 becomes 0x8F. On the next text the star turns yellow
    // 14 into 6, and with background 2 that makes 0x80 + 0x20 + 6 = 0xA6.
    ShowText("%}blink}", 14, 0, 0, 0, 6, 1, 0, 0, 0, 1);
    EXPECT_EQ(ScreenGetCell(6, 1).attr, 0x8F);
    ShowText("*%{dark{", 7, 2, 0, 0, 7, 1, 0, 0, 0, 1);
    // The fifth cell is still blank, so the closing marker took no cell.
    EXPECT_EQ(PageText(7, 1, 5), "dark ");
    EXPECT_EQ(ScreenGetCell(7, 1).attr, 0xA6);  // blinking brown on green
}

// The sysop's page begins each text in the colours the caller's terminal
// is left in: a clear's bright white pair, else the last text's "[0m".
TEST_F(DisplayTest, LocalPageBeginsEachTextInTheCallersColours) {
    // With colour off the pair 14 on 1 is not sent, so the text takes on what is left: 0x0F after
    // the clear, then 0x07 after the first text's reset.
    SessionInfo.ColorWanted = false;  // ANSI on, colour off
    ClearScreen(0);
    ShowText("first", 14, 1, 0, 0, 2, 1, 0, 0, 0, 0);
    ShowText("then", 14, 1, 0, 0, 3, 1, 0, 0, 0, 0);
    EXPECT_EQ(ScreenGetCell(2, 1).attr, 0x0F);
    EXPECT_EQ(ScreenGetCell(3, 1).attr, 0x07);  // grey, as the caller sees it

    SessionInfo.ColorWanted = true;
    ClearScreen(0);
    // Colour 6 with blink goes out without a 0 or 1 in front, so the clear's boldness stays and
    // gives 0x80 + 14 = 0x8E. The second text starts after a reset and gets 0x80 + 6 = 0x86.
    ShowText("dark", 6, 0, 1, 0, 4, 1, 0, 0, 0, 0);  // "[5;33;40m" sets no boldness
    ShowText("dark", 6, 0, 1, 0, 5, 1, 0, 0, 0, 0);
    EXPECT_EQ(ScreenGetCell(4, 1).attr, 0x8E);
    EXPECT_EQ(ScreenGetCell(5, 1).attr, 0x86);
}

// Without ANSI the page still shows the text at its row and column with the markers taken out, but
// A and b share one attribute because the marker's colour is not applied.
TEST_F(DisplayTest, PlainLocalCopyOnlyMovesTheCursor) {
    DoorState.AnsiEnabled = false;
    ShowText("^A^ b", 14, 1, 0, 0, 4, 20, 0, 0, 0, 1);
    EXPECT_EQ(PageText(4, 20, 3), "A b");
    EXPECT_EQ(ScreenGetCell(4, 20).attr, ScreenGetCell(4, 22).attr);
}

// The text fills columns 78 to 80 of row 23, where a plain console write would wrap and scroll the
// window. The cursor must stay on row 23 and the window must still end there.
TEST_F(DisplayTest, TextEndingInTheLastCellDoesNotScrollTheSession) {
    ShowText("top", 7, 0, 0, 0, 1, 1, 0, 0, 0, 0);
    ShowText("end", 7, 0, 0, 0, 23, 78, 0, 0, 0, 0);
    EXPECT_EQ(PageText(1, 1, 3), "top");
    EXPECT_EQ(PageText(23, 78, 3), "end");
    EXPECT_EQ(ScreenCursorRow(), 23);
    EXPECT_EQ(ScreenWindowBottom(), 23);
}

// Seven bytes less two markers make five cells, NUL and the bytes above 127 included. The string
// needs its explicit length, or it would end at the NUL. Page and door must agree on the column
// afterwards, or the next text would continue in different places on the two sides.
TEST_F(DisplayTest, EveryByteTakesOneCellOfTheLocalPage) {
    ShowText(std::string("a\0\x82^\xC8^z", 7), 7, 0, 0, 0, 2, 1, 0, 0, 0, 1);
    EXPECT_EQ(PageText(2, 1, 5), std::string("a\0\x82\xC8z", 5));
    EXPECT_EQ(ScreenGetCell(2, 4).attr, 0x0C);
    EXPECT_EQ(ScreenCursorCol(), DoorState.CursorCol);
}
