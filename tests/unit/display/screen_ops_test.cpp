// ClearScreen, NewLines, ClearToEol, and showing a saved page again.
#include "display_fixture.h"
#include "framework/clreol.h"
#include "framework/scrsave.h"

TEST_F(DisplayTest, ClearScreenBringsTheColourIntoRange) {
    const std::pair<int16_t, int16_t> table[] = {
        {0, 0}, {5, 5}, {12, 4}, {15, 7}, {16, 0}, {20, 4}, {31, 7}, {32, 0}, {500, 0}, {-3, 0}};
    for (auto [given, kept] : table) {
        SCOPED_TRACE(given);
        int16_t colour = given;
        ClearScreen(colour);
        EXPECT_EQ(colour, kept);
    }
}

TEST_F(DisplayTest, ClearScreenOnBothSides) {
    ShowText("old", 7, 0, 0, 0, 5, 5, 0, 0, 0, 0);
    ScreenPutCell(24, 1, 'S', 0x70);
    Sent();
    int16_t colour = 12;
    ClearScreen(colour);
    EXPECT_EQ(Sent(), E + "[0m" + E + "[1;37;41m" + E + "[2J");  // from plain colours
    EXPECT_EQ(DoorState.CursorRow, 1);
    EXPECT_EQ(DoorState.CursorCol, 1);
    EXPECT_EQ(ScreenGetCell(5, 5), (ScreenCell{' ', 0x4F}));
    EXPECT_EQ(ScreenGetCell(23, 80).attr, 0x4F);
    EXPECT_NE(ScreenGetCell(24, 1).ch, 'S');  // the status line is drawn again

    DoorState.AnsiEnabled = false;
    ClearScreen(0);
    EXPECT_EQ(Sent(), "\f");
    EXPECT_EQ(ScreenGetCell(5, 5).ch, ' ');
}

TEST_F(DisplayTest, NewLinesCountsRowsUpTo23) {
    DoorState.CursorRow = 10;
    DoorState.CursorCol = 30;
    NewLines(0);
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(DoorState.CursorCol, 30);
    NewLines(2);
    EXPECT_EQ(Sent(), "\r\n\r\n");
    EXPECT_EQ(DoorState.CursorRow, 12);
    EXPECT_EQ(DoorState.CursorCol, 1);
}

TEST_F(DisplayTest, NewLinesAtRow23ScrollsTheSessionOnly) {
    ShowText("first", 7, 0, 0, 0, 1, 1, 0, 0, 0, 0);
    ScreenPutCell(24, 1, 'S', 0x70);
    ShowText("last", 7, 0, 0, 0, 23, 1, 0, 0, 0, 0);
    Sent();
    NewLines(1);
    EXPECT_EQ(DoorState.CursorRow, 23);
    // One more line end for the caller, on his bottom row so that a
    // 25-row terminal scrolls too; then back to row 23, with the sysop's.
    const std::string scroll = "\r\n" + E + "[25;1H\r\n" + E + "[23;1H";
    EXPECT_EQ(Sent(), scroll);
    EXPECT_EQ(PageText(22, 1, 4), "last");
    EXPECT_EQ(PageText(1, 1, 5), "     ");
    EXPECT_EQ(ScreenGetCell(24, 1).ch, 'S');

    // Right after the caller's Enter, no extra line end; after any other
    // key (or none) it is back.
    line->input = "\rx";
    PollKey();
    NewLines(1);
    EXPECT_EQ(Sent(), "\r\n");
    PollKey();
    NewLines(2);
    EXPECT_EQ(Sent(), scroll + scroll);
    PollKey();
    NewLines(1);
    EXPECT_EQ(Sent(), scroll);

    DoorState.AnsiEnabled = false;  // a plain terminal gets no positioning
    NewLines(1);
    EXPECT_EQ(Sent(), "\r\n\r\n");
}

TEST_F(DisplayTest, ClearToEolErasesAndPutsTheCursorBack) {
    ShowText(std::string(80, 'x'), 7, 0, 0, 0, 23, 1, 0, 0, 0, 0);
    ShowText("top", 7, 0, 0, 0, 1, 1, 0, 0, 0, 0);
    ShowText("here", 7, 0, 0, 0, 3, 7, 0, 0, 0, 0);
    Sent();
    ClearToEol(23, 41, 1);
    EXPECT_EQ(Sent(), E + "[23;41f" + E + "[0;30;40m" + E + "[0m" + E + "[1;37;44m" + E +
                          "[0K" + E + "[3;11f" + E + "[0;30;40m" + E + "[0m");
    EXPECT_EQ(PageText(23, 40, 1), "x");
    EXPECT_EQ(ScreenGetCell(23, 41), (ScreenCell{' ', 0x1F}));
    EXPECT_EQ(ScreenGetCell(23, 80), (ScreenCell{' ', 0x1F}));
    EXPECT_EQ(PageText(1, 1, 3), "top");  // no scroll
    EXPECT_EQ(DoorState.CursorRow, 3);
    EXPECT_EQ(DoorState.CursorCol, 11);
    EXPECT_EQ(ScreenCursorRow(), 3);
    EXPECT_EQ(ScreenCursorCol(), 11);
}

TEST_F(DisplayTest, ClearToEolKeepsBothCursorsTogether) {
    DoorState.CursorRow = 4;
    DoorState.CursorCol = 0;  // not a column: ShowText continues where it was
    ClearToEol(6, 30, 0);
    EXPECT_EQ(DoorState.CursorRow, 4);
    EXPECT_EQ(ScreenCursorRow(), DoorState.CursorRow);
    EXPECT_EQ(ScreenCursorCol(), DoorState.CursorCol);
}

TEST_F(DisplayTest, ClearToEolOutsideTheSessionDoesNothing) {
    for (auto [row, col] : {std::pair{0, 5}, {24, 5}, {5, 0}, {5, 81}}) {
        ClearToEol(static_cast<int16_t>(row), static_cast<int16_t>(col), 1);
        EXPECT_EQ(Sent(), "");
    }
}

namespace {

// Every row different: colours, blink, and the last cell of row 23 used.
void PaintTestPage() {
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            const uint8_t attr = static_cast<uint8_t>(((row + col / 7) * 37) & 0xFF);
            ScreenPutCell(row, col, static_cast<uint8_t>('A' + (row * 3 + col) % 26), attr);
        }
}

void ExpectSessionRowsEqual(const ScreenPage& expected) {
    for (int row = 1; row <= 23; ++row)
        for (int col = 1; col <= 80; ++col)
            ASSERT_EQ(ScreenGetCell(row, col), expected.cells[row - 1][col - 1])
                << "row " << row << " col " << col;
}

}  // namespace

TEST_F(DisplayTest, RedrawScreenShowsTheSavedPageOnBothSides) {
    PaintTestPage();
    ScreenPage saved;
    SaveScreen(saved, 0, 1);
    EXPECT_EQ(saved.cells[22][79], ScreenGetCell(23, 80));

    ScreenSetAttr(0x07);
    ScreenClearWindow();
    RedrawScreen(saved);
    ExpectSessionRowsEqual(saved);

    // The caller's bytes, played into a fresh page, give the same cells.
    const std::string callerBytes = Sent();
    ScreenReset();
    ScreenConsoleWrite(callerBytes);
    ExpectSessionRowsEqual(saved);
}

TEST_F(DisplayTest, RedrawScreenShowsAColourChangeOnItsOwn) {
    ScreenPage saved;  // blank, light grey on black
    saved.cells[0][0] = {'a', 0x1E};
    saved.cells[0][1] = {'b', 0x1E};
    saved.cells[0][79] = {'z', 0x9C};
    saved.cells[1][0] = {'c', 0x9C};
    saved.cells[1][1] = {'d', 0x07};
    RedrawScreen(saved);
    const std::string sent = Sent();
    const std::string grey = E + "[0;37;40m", R = E + "[0m";
    const std::string rows12 =
        E + "[1;1f" + E + "[1;33;44mab" + R +                      // first colour
        E + "[1;3f" + grey + " " + R +                              // the change alone
        E + "[1;4f" + grey + std::string(76, ' ') + R +             // collected anew
        E + "[1;80f" + E + "[1;31;44m" + E + "[5;31;44mz" + R +     // changes at the end
        E + "[1;80f" + E + "[1;31;44m" + E + "[5;31;44m" + R + "\r\n" +
        E + "[2;1f" + E + "[1;31;44m" + E + "[5;31;44mc" + R +      // same colour across rows
        E + "[2;2f" + grey + "d" + R +
        E + "[2;3f" + grey + std::string(78, ' ') + R + "\r\n";
    const size_t from = sent.find(E + "[1;1f");
    ASSERT_NE(from, std::string::npos);
    EXPECT_EQ(sent.substr(from, rows12.size()), rows12);
    const std::string row23 = E + "[23;1f" + grey + std::string(80, ' ') + R;
    EXPECT_EQ(sent.substr(sent.size() - row23.size()), row23);  // no line end on row 23
}
