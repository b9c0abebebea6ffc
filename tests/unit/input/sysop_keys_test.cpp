// The sysop's keys, from the local keyboard, and the key codes.
#include "input_fixture.h"

// A code is built from the key string's first two bytes, the first as the low byte and the second
// as the high one: "ab" is 0x61 and 0x62 and gives 0x6261. Key(0x47) gives 0x4700, so its low byte
// is 0. The "\xe1" case holds a byte above 0x7F to 0xE1, with no sign carried into the high byte,
// and an empty string gives 0.
TEST_F(InputTest, KeyCodes) {
    const std::pair<std::string, uint16_t> cases[] = {
        {"A", 0x41},          {"\x1b", 27},         {Key(0x47), 0x4700}, {Key(0x48), 0x4800},
        {Key(0x4B), 0x4B00},  {Key(0x4D), 0x4D00},  {Key(0x50), 0x5000}, {Key(0x3D), 0x3D00},
        {Key(0x3F), 0x3F00},  {Key(0x44), 0x4400},  {Key(0x31), 0x3100}, {Key(0x2D), 0x2D00},
        {"", 0},              {"\xe1", 0xE1},       {"ab", 0x6261},
    };
    for (const auto& [key, code] : cases) EXPECT_EQ(KeyCode(key), code) << key;
}

// Each press changes TimeAdjust by five minutes, and MinutesLeft is worked out again from
// MinutesAtEntry and that adjustment: 30 becomes 40 after two presses of 0x4800. The key also
// redraws the status line, as the test draws it only once.
TEST_F(InputTest, TimeKeysMoveMinutesLeft) {
    SessionInfo.MinutesAtEntry = 30;
    DrawStatusLine();
    ASSERT_EQ(SessionInfo.MinutesLeft, 30);
    HandleSysopKey(0x4800);
    HandleSysopKey(0x4800);
    EXPECT_EQ(SessionInfo.MinutesLeft, 40);
    EXPECT_EQ(PageText(25, 71, 3), " 40");

    SessionInfo.MinutesAtEntry = 5;
    // The two presses above left -10 here. Without this reset the next key would leave 5 + 10 - 5
    // = 10 minutes instead of 0.
    DoorState.TimeAdjust = 0;
    HandleSysopKey(0x5000);
    EXPECT_EQ(SessionInfo.MinutesLeft, 0);
}

// A negative TimeAdjust is time given, a positive one time taken. From -32766 a step of five would
// reach -32771, so the field stops at -32768, and 30 + 32768 minutes stop at 32767. The other way
// 32765 + 5 stops at 32767, and the minutes left stop at 0.
TEST_F(InputTest, TimeKeysHeldAtTheFieldsLimits) {
    SessionInfo.MinutesAtEntry = 30;
    DoorState.TimeAdjust = -32766;
    HandleSysopKey(0x4800);
    EXPECT_EQ(DoorState.TimeAdjust, -32768);
    EXPECT_EQ(SessionInfo.MinutesLeft, 32767) << "extra time never wraps round to none";
    DoorState.TimeAdjust = 32765;
    HandleSysopKey(0x5000);
    EXPECT_EQ(DoorState.TimeAdjust, 32767);
    EXPECT_EQ(SessionInfo.MinutesLeft, 0);
}

// Two steps up and one down take 100 to 101. At the largest 32-bit value a further step up leaves
// the level as it is, since an overflow would turn the highest level into a negative one.
TEST_F(InputTest, LevelKeys) {
    SessionInfo.SecurityLevel = 100;
    HandleSysopKey(0x4D00);
    HandleSysopKey(0x4D00);
    HandleSysopKey(0x4B00);
    EXPECT_EQ(SessionInfo.SecurityLevel, 101);
    EXPECT_EQ(PageText(25, 15, 10), "Sec(0)=101");
    SessionInfo.SecurityLevel = 2147483647;
    HandleSysopKey(0x4D00);
    EXPECT_EQ(SessionInfo.SecurityLevel, 2147483647);
}

TEST_F(InputTest, HostFlagKeysShowTheHelpPage) {
    HandleSysopKey(0x3D00);
    EXPECT_TRUE(SessionInfo.PrinterOn);
    EXPECT_TRUE(DoorState.HelpShown);
    EXPECT_EQ(PageText(25, 12, 1), "Y");
    HandleSysopKey(0x3E00);
    HandleSysopKey(0x4100);
    EXPECT_TRUE(DoorState.HelpShown) << "still the help page, showing the new state";
    EXPECT_EQ(PageText(25, 24, 1), "Y");
    EXPECT_EQ(PageText(25, 47, 1), "Y");
    // The same key turns the flag off again and redraws the page, which stays up until 0x4700
    // closes it.
    HandleSysopKey(0x3D00);
    EXPECT_FALSE(SessionInfo.PrinterOn);
    EXPECT_EQ(PageText(25, 12, 1), "N");
    HandleSysopKey(0x4700);
    EXPECT_FALSE(DoorState.HelpShown);
}

// For drop file kind 3 the key is refused: the false result tells that it was not served, and the
// action stays blank. For kind 1 a new key replaces the action set before, and the same key
// pressed twice clears it, so 0x3100 goes from "X" to "N" and then to " ".
TEST_F(InputTest, AfterCallKeysOnlyForPcboardKinds) {
    SessionInfo.DropFileKind = 3;
    SessionInfo.AfterCallAction = " ";
    EXPECT_FALSE(HandleSysopKey(0x2D00));
    EXPECT_EQ(SessionInfo.AfterCallAction, " ");

    SessionInfo.DropFileKind = 1;
    EXPECT_TRUE(HandleSysopKey(0x2D00));
    EXPECT_EQ(SessionInfo.AfterCallAction, "X");
    EXPECT_EQ(PageText(24, 74, 1), "X");
    HandleSysopKey(0x3100);
    EXPECT_EQ(SessionInfo.AfterCallAction, "N");
    HandleSysopKey(0x3100);
    EXPECT_EQ(SessionInfo.AfterCallAction, " ");
}

// While off the sysop's terminal is blank (the renderer's part); the page
// goes on as the caller's screen, for a chat or shell to give back.
TEST_F(InputTest, LocalDisplayOffAndOn) {
    std::string text = "session text";
    ShowText(text, 7, 0, 0, 0, 5, 1, 0, 0, 0, 0);
    DrawStatusLine();
    // Kept to tell later whether row 25 was drawn again.
    const std::string minutesLeft = PageText(25, 70, 4);
    HandleSysopKey(0x4300);
    EXPECT_FALSE(SessionInfo.LocalDisplay);
    EXPECT_EQ(PageText(5, 1, 12), "session text");
    ShowText(text, 7, 0, 0, 0, 6, 1, 0, 0, 0, 0);
    EXPECT_EQ(PageText(6, 1, 12), "session text") << "the page is kept while off";
    EXPECT_EQ(ScreenWindowBottom(), 23) << "and scrolls as the caller's screen does";
    EXPECT_NE(Sent().find("session text"), std::string::npos) << "the caller still gets it";
    // Changes the minutes that a redraw would show, so an unchanged row proves that nothing was
    // drawn. Once the display is back on, the same columns must differ.
    DoorState.TimeAdjust = -5;
    DrawStatusLine();
    EXPECT_EQ(PageText(25, 70, 4), minutesLeft) << "no status line drawn while off";

    HandleSysopKey(0x4300);
    EXPECT_TRUE(SessionInfo.LocalDisplay);
    EXPECT_EQ(PageText(25, 60, 9), "HOME=Help");
    EXPECT_NE(PageText(25, 70, 4), minutesLeft);
    EXPECT_EQ(ScreenWindowBottom(), 23);
}

// The arrow is served while the field waits and never becomes part of its text: only "a" is left
// in KeyBuffer, and one press puts -5 in TimeAdjust.
TEST_F(InputTest, SysopArrowDuringAFieldGivesTime) {
    ConsoleInjectKeys(Key(0x48) + "a\r");
    InputField(0, 0, 7, 0, 0, "", 7, 0, 0, 0, 1);
    EXPECT_EQ(DoorState.TimeAdjust, -5);
    EXPECT_EQ(KeyBuffer, "a");
}

TEST_F(InputTest, ChatFromTheLocalKeyboardGivesItsMinutesBack) {
    DoorState.CursorRow = 10;
    DoorState.CursorCol = 7;
    // x, then F10; two chat lines; Escape; Enter for the pause; then the
    // caller finishes the field that was interrupted.
    ConsoleInjectKeys("x" + Key(0x44) + "hi\r" + "yes\r" + "\x1b" + "\r");
    // The last Enter from the local keyboard is used up by the pause after the chat, so the Enter
    // that ends the field has to come from the caller's side.
    line->input = "y\r";
    InputField(0, 0, 7, 0, 0, "", 7, 0, 0, 0, 1);
    EXPECT_EQ(KeyBuffer, "xy") << "the interrupted field goes on";
    EXPECT_FALSE(DoorState.InChat);
    EXPECT_EQ(DoorState.TimeAdjust, 0);
    const std::string sent = Sent();
    EXPECT_NE(sent.find("Sysop CHAT active at " + ClockHHMM()), std::string::npos);
    EXPECT_NE(sent.find("\x1b[1;32;40mh"), std::string::npos) << "chat in light green";
    EXPECT_NE(sent.find("Sysop CHAT ended at "), std::string::npos);
    // The notice that the chat has ended must reach the caller before the prompt of the pause.
    EXPECT_LT(sent.find("ended"), sent.find("ENTER"));
}

TEST_F(InputTest, ChatKeyNotServedInsideAChat) {
    DoorState.InChat = true;
    EXPECT_FALSE(HandleSysopKey(0x4400));
    EXPECT_EQ(line->sent, "");
}

// The "q" typed before the shell key must survive it. The field starts at row 4, column 3, so
// finding "qr" there shows that the old text was put back in its place and that typing went on
// behind it.
TEST_F(InputTest, ShellWithoutATerminalComesBackToTheField) {
    DoorState.CursorRow = 4;
    DoorState.CursorCol = 3;
    ConsoleInjectKeys("q" + Key(0x3F) + "\r");
    line->input = "r\r";
    InputField(0, 0, 7, 0, 0, "", 7, 0, 0, 0, 1);
    EXPECT_EQ(KeyBuffer, "qr");
    const std::string sent = Sent();
    EXPECT_NE(sent.find("Sysop has exited to DOS ..."), std::string::npos);
    EXPECT_NE(sent.find("I'm back. Thanks for waiting!"), std::string::npos);
    EXPECT_EQ(PageText(4, 3, 2), "qr") << "the screen is redrawn and the field goes on";
}

using SysopDeathTest = InputTest;

TEST_F(SysopDeathTest, F8EndsTheSession) {
    // In this style the child process runs the test again from its start, so the injected key is
    // there for it too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ConsoleInjectKeys(Key(0x42));
    EXPECT_EXIT(InputField(0, 0, 7, 0, 0, "", 7, 0, 0, 0, 1), testing::ExitedWithCode(0), "");
}
