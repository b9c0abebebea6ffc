// Both status pages: columns, colours, number formats, the title's place;
// and that they stay on the sysop's page.
#include "input_fixture.h"
#include "platform/gcc_warnings.h"

namespace {

// An 80-column row built from (column, text) pieces on blanks.
std::string Row(std::initializer_list<std::pair<int, std::string>> pieces) {
    // Columns count from 1, string positions from 0. A piece replaces as many blanks as it is
    // long, so the row stays 80 wide as long as each piece ends by column 80.
    std::string row(80, ' ');
    for (const auto& [col, text] : pieces) row.replace(col - 1, text.size(), text);
    return row;
}

// Sets the common starting values for the status tests. It must come after SetUp, which clears the
// session record, and before a test's own changes.
void FillSession() {
    SessionInfo.Node = 3;
    SessionInfo.ConnectSpeed = "38400";
    SessionInfo.ErrorCorrected = true;
    SessionInfo.FullName = "Jane Caller";
    SessionInfo.Password = "ZQ9SECRET";
    SessionInfo.LogonTime = "12:34";
    SessionInfo.LastCallDate = "03-01-26";
    SessionInfo.SecurityLevel = 110;
    SessionInfo.TimesOn = 5;
    SessionInfo.Uploads = 2;
    SessionInfo.Downloads = 17;
    SessionInfo.DropFileKind = 3;
    DoorTitle = "Norvex Reminders";
    // The leading blank separates title and version, which the page shows directly after each
    // other.
    DoorVersion = " 1.0";
}

}  // namespace

TEST_F(InputTest, TimesOnFormats) {
    // One digit is set between blanks to fill three columns, as in " 5 ", and a minus sign takes
    // the place of the first blank. Two digits get no padding, and the comma starts at 1,000.
    const std::pair<int16_t, const char*> cases[] = {
        {0, " 0 "},       {5, " 5 "},       {9, " 9 "},         {10, "10"},
        {99, "99"},       {100, "100"},     {999, "999"},       {1000, "1,000"},
        {9999, "9,999"},  {10000, "10,000"}, {32767, "32,767"}, {-3, "-3 "},
    };
    for (auto [n, text] : cases) EXPECT_EQ(TimesOnText(n), text) << n;
}

TEST_F(InputTest, NormalPageForATableOfSessions) {
    // The change function runs on top of the FillSession values, so a case states just what
    // differs. The two rows are the complete expected text, blanks included.
    struct Case {
        const char* name;
        void (*change)();
        std::string row24, row25;  // row 25 without the clock at 75
    };
    // The title normally starts at column 29. A name ending in column 45 pushes it to 48, with two
    // blanks between. It can go no further than column 50, because its 20 characters then end at
    // 69, right before the minutes; a longer name is cut to end at 47.
    const Case cases[] = {
        {"remote, error corrected", [] {},
         Row({{1, "3 (38400E) Jane Caller"}, {29, "Norvex Reminders 1.0"}, {71, "  0"}, {75, "12:34"}}),
         Row({{1, "G (03-01-26)  "}, {15, "Sec(0)=110"}, {27, "Times On= 5   Up:Dn=2:17"},
              {60, "HOME=Help"}, {71, " 30"}})},
        {"local, big numbers, node 12",
         [] {
             DoorState.LocalMode = true;
             DoorState.AnsiEnabled = false;
             SessionInfo.Node = 12;
             // Puts the log-on 1234 minutes back, across midnight if need be. At minute 100 this
             // gives 306, and 306 + 1234 = 1540, which is minute 100 of the next day.
             SessionInfo.LogonMinute = static_cast<int16_t>((NowMinute() + 1440 - 1234) % 1440);
             SessionInfo.MinutesAtEntry = 2000;
             SessionInfo.TimesOn = 12345;
         },
         Row({{1, "12(38400) Jane Caller"}, {29, "Norvex Reminders 1.0"}, {70, "1234"}, {75, "12:34"}}),
         Row({{1, "A (03-01-26)  "}, {15, "Sec(0)=110"}, {27, "Times On=12,345  Up:Dn=2:17"},
              {60, "HOME=Help"}, {70, "2000"}})},
        {"a title that does not fit right of the name",
         [] { SessionInfo.FullName = "Bartholomew Fitzgerald-Worthington"; },
         Row({{1, "3 (38400E) Bartholomew Fitzgerald-Worthington"},
              {48, "Norvex Reminders 1.0"}, {71, "  0"}, {75, "12:34"}}),
         Row({{1, "G (03-01-26)  "}, {15, "Sec(0)=110"}, {27, "Times On= 5   Up:Dn=2:17"},
              {60, "HOME=Help"}, {71, " 30"}})},
        {"a name too long for the row is cut before the title",
         [] { SessionInfo.FullName = std::string(100, 'N'); },
         Row({{1, "3 (38400E) " + std::string(36, 'N')},
              {50, "Norvex Reminders 1.0"}, {71, "  0"}, {75, "12:34"}}),
         Row({{1, "G (03-01-26)  "}, {15, "Sec(0)=110"}, {27, "Times On= 5   Up:Dn=2:17"},
              {60, "HOME=Help"}, {71, " 30"}})},
        {"a title too long for the row takes the name's place, cut before the minutes",
         [] {
             SessionInfo.FullName = "Al";
             // With the version this makes 74 characters. Columns 5 to 69 have room for 65, so the
             // name is not shown and the title loses its end.
             DoorTitle = std::string(70, 'T');
         },
         Row({{1, "3 "}, {5, std::string(65, 'T')}, {71, "  0"}, {75, "12:34"}}),
         Row({{1, "G (03-01-26)  "}, {15, "Sec(0)=110"}, {27, "Times On= 5   Up:Dn=2:17"},
              {60, "HOME=Help"}, {71, " 30"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh page, line and session. The order matters: SetUp clears,
        // FillSession fills, and the case's change comes last, just before drawing.
        SetUp();
        FillSession();
        SessionInfo.MinutesAtEntry = 30;
        c.change();
        DrawStatusLine();
        EXPECT_EQ(PageText(24), c.row24);
        // Compared up to column 74 because the current time follows at 75 and is checked against
        // the clock separately.
        EXPECT_EQ(PageText(25, 1, 74), c.row25.substr(0, 74));
        EXPECT_EQ(PageText(25, 75, 5), ClockHHMM());
        // The two node cells have their own colour, 0x4E; the other cells checked here have 0x70.
        EXPECT_EQ(ScreenGetCell(24, 1).attr, 0x4E);
        EXPECT_EQ(ScreenGetCell(24, 2).attr, 0x4E);
        EXPECT_EQ(ScreenGetCell(24, 40).attr, 0x70);
        EXPECT_EQ(ScreenGetCell(25, 80).attr, 0x70);
        EXPECT_EQ(ScreenGetCell(24, 74).attr, 0x70);
    }
}

TEST_F(InputTest, AfterCallActionShowsBlinkingForPcboardKinds) {
    FillSession();
    SessionInfo.DropFileKind = 1;
NORVX_RESTRICT_FALSE_POSITIVE_BEGIN
    SessionInfo.AfterCallAction = "X";
NORVX_RESTRICT_FALSE_POSITIVE_END
    DrawStatusLine();
    EXPECT_EQ(ScreenGetCell(24, 74).ch, 'X');
    // 0xF0 is the row's usual 0x70 with the blink bit 0x80 added.
    EXPECT_EQ(ScreenGetCell(24, 74).attr, 0xF0);
}

TEST_F(InputTest, StatusPageLeavesTheSessionAreaAsItWas) {
    FillSession();
    DoorState.CursorRow = 7;
    DoorState.CursorCol = 12;
    DoorState.HelpShown = true;
    // Starts with a window that includes the status rows, so the check for 23 proves that drawing
    // sets the window back to the session area.
    ScreenSetWindow(1, 25);
    DrawStatusLine();
    EXPECT_EQ(ScreenWindowTop(), 1);
    // Drawing ends with the session's window, colour and cursor in place, the cursor taken from
    // DoorState, so later output does not land in the status rows.
    EXPECT_EQ(ScreenWindowBottom(), 23);
    EXPECT_EQ(ScreenAttr(), 0x0F);
    EXPECT_EQ(ScreenCursorRow(), 7);
    EXPECT_EQ(ScreenCursorCol(), 12);
    EXPECT_FALSE(DoorState.HelpShown);
    EXPECT_EQ(line->sent, "") << "the caller never gets the status line";
}

TEST_F(InputTest, HelpPagesByKind) {
    FillSession();
    // Makes one switch differ from the rest: F4 must show [Y] while F3 and F7 show [N].
    SessionInfo.PageBellOn = true;
    DrawStatusHelp();
    EXPECT_TRUE(DoorState.HelpShown);
    EXPECT_EQ(PageText(24),
              "3  \x18 = Add Time     \x19 = Subtract Time     \x1a = Add Level     "
              "\x1b = Subtract Level  ");
    EXPECT_EQ(PageText(25),
              "  F3=Print[N]  F4=Page[Y]  F5=Shell  F7=Alarm[N]  F8=Dump  F9=Display  F10=Chat ");
    EXPECT_EQ(ScreenGetCell(24, 1).attr, 0x4E);
    for (auto [row, col] : {std::pair{24, 3}, {24, 80}, {25, 1}, {25, 24}, {25, 80}})
        EXPECT_EQ(ScreenGetCell(row, col).attr, 0x70) << row << "," << col;
    EXPECT_EQ(line->sent, "");

    // The call is a toggle: with the help showing, it brings the normal page back.
    DrawStatusHelp();
    EXPECT_FALSE(DoorState.HelpShown);
    EXPECT_EQ(PageText(25, 60, 9), "HOME=Help");

    // Kind 2 has its own text in row 24. A node of two digits fills both node columns, so the text
    // follows it without a blank.
    SessionInfo.DropFileKind = 2;
    SessionInfo.Node = 42;
    DrawStatusHelp();
    EXPECT_EQ(PageText(24),
              "42ALT-N = NEXT   ALT-X = DOS    \x18 = Time+   \x19 = Time-   \x1a = Level+   "
              "\x1b = Level- ");
}

TEST_F(InputTest, HelpPageWithTheDisplayOffIsOnlyRemembered) {
    FillSession();
    // The display is off, so the rows stay blank, but the toggle is still recorded in HelpShown.
    SessionInfo.LocalDisplay = false;
    DrawStatusHelp();
    EXPECT_TRUE(DoorState.HelpShown);
    EXPECT_EQ(PageText(24), std::string(80, ' '));
}

TEST_F(InputTest, TimeFieldsKeptWithTheDisplayOff) {
    FillSession();
    SessionInfo.LocalDisplay = false;
    SessionInfo.MinutesAtEntry = 45;
    DoorState.TimeAdjust = 5;
    // SetUp left MinutesLeft at 60, so 40 must have been worked out by this call: 45 at entry less
    // the adjustment of 5, with the log-on in the current minute.
    DrawStatusLine();
    EXPECT_EQ(SessionInfo.MinutesLeft, 40);
    EXPECT_EQ(PageText(24), std::string(80, ' '));
}

TEST_F(InputTest, PasswordNeverOnTheStatusPages) {
    FillSession();
    SessionInfo.DropFileKind = 1;
    DrawStatusLine();
    // The text is taken before the help is drawn, because both pages use the same two rows.
    const std::string normal = PageText(24) + PageText(25);
    DrawStatusHelp();
    const std::string help = PageText(24) + PageText(25);
    EXPECT_EQ(normal.find("ZQ9SECRET"), std::string::npos);
    EXPECT_EQ(help.find("ZQ9SECRET"), std::string::npos);
}
