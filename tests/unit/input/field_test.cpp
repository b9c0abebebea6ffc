// InputField driven from both sides: the caller through the fake line, the
// sysop through injected local keys.
#include "input_fixture.h"

namespace {

// Opens a field without a prompt, in colour 14 on 1. Row and column are passed as 0, which starts
// it at the cursor position in DoorState; tests that check the page set that position first.
FieldAnswer Field(int16_t maxLength, int16_t autoEnter, int32_t timeout = 0, int16_t echo = 1) {
    return InputField(maxLength, timeout, 14, 1, autoEnter, "", 11, 0, 0, 0, echo);
}

size_t Count(const std::string& text, char c) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), c));
}

}  // namespace

TEST_F(InputTest, CallerTypesALineEchoedOnBothSides) {
    DoorState.CursorRow = 5;
    DoorState.CursorCol = 10;
    line->input = "hello\r";
    Field(0, 0);
    EXPECT_EQ(KeyBuffer, "hello");
    EXPECT_EQ(PageText(5, 10, 5), "hello");
    // Background 1 in the high half and foreground 14 in the low half make 0x1E.
    EXPECT_EQ(ScreenGetCell(5, 10).attr, 0x1E);
    const std::string sent = Sent();
    // The field starts at column 10, so the fifth letter is sent to column 10 + 4 = 14.
    EXPECT_NE(sent.find("\x1b[5;14f"), std::string::npos);
    EXPECT_NE(sent.find("o\x1b[0m\r\n"), std::string::npos) << "the line is ended";
    EXPECT_EQ(DoorState.CursorRow, 6);
}

// With auto-enter the fifth character ends the field and the rest stays queued. Without it the
// field waits for Enter and refuses f and g, one bell each.
TEST_F(InputTest, MaximumLengthWithAutoEnterAndWithTheBell) {
    line->input = "abcdefg";
    Field(5, 1);
    EXPECT_EQ(KeyBuffer, "abcde");
    EXPECT_EQ(line->input, "fg") << "returns without waiting for Enter";

    // Sent also empties the record, so the bells counted below come from the second field alone.
    Sent();
    line->input = "abcdefg\r";
    Field(5, 0);
    EXPECT_EQ(KeyBuffer, "abcde");
    EXPECT_EQ(Count(Sent(), '\a'), 2u) << "each refused character rings the bell";
}

TEST_F(InputTest, HighCharactersOnlyWhenAllowed) {
    line->input = "a\x82\xe1z\r";
    Field(0, 0);
    EXPECT_EQ(KeyBuffer, "az");
    DoorState.HighAsciiAllowed = true;
    line->input = "a\x82\xe1z\r";
    Field(0, 0);
    EXPECT_EQ(KeyBuffer, "a\x82\xe1z");
}

TEST_F(InputTest, ControlCharactersAreNotText) {
    // The length is given because the text contains a NUL. The literal is split after \x7f since
    // the b would otherwise be read as another hex digit.
    line->input = std::string("a\x01\x1b\x7f" "b\tc\0d\r", 10);
    Field(0, 0);
    EXPECT_EQ(KeyBuffer, "bcd") << "DEL takes back the a; NUL is no key";
}

TEST_F(InputTest, BackspaceOnBothSides) {
    DoorState.CursorRow = 3;
    DoorState.CursorCol = 1;
    line->input = "abc\b\bX\r";
    Field(0, 0);
    EXPECT_EQ(KeyBuffer, "aX");
    EXPECT_EQ(PageText(3, 1, 3), "aX ");
    EXPECT_EQ(ScreenGetCell(3, 3).attr, 0x1E);
    // The echo ends in "[0m": the blank is drawn in the field's colours.
    EXPECT_NE(line->sent.find("\x1b[1;33;44m\b \b"), std::string::npos);
    // With either ANSI or colour off, the rub-out must go out as plain backspace, blank,
    // backspace, without the colour sequence.
    for (auto [ansi, colour] : {std::pair{true, false}, {false, true}}) {
        DoorState.AnsiEnabled = ansi;
        SessionInfo.ColorWanted = colour;
        line->sent.clear();
        line->input = "a\b\r";
        Field(0, 0);
        EXPECT_EQ(line->sent.find('\x1b' + std::string("[1;33")), std::string::npos);
        EXPECT_NE(line->sent.find("\b \b"), std::string::npos);
    }
    DoorState.AnsiEnabled = true;
    SessionInfo.ColorWanted = true;

    line->input = "\b\bq\r";
    Field(0, 0);
    EXPECT_EQ(KeyBuffer, "q") << "backspace on an empty field does nothing";
}

TEST_F(InputTest, EchoOffStillFillsTheBufferAndLeavesTheScreen) {
    DoorState.CursorRow = 4;
    DoorState.CursorCol = 20;
    std::string prompt = "PIN:";
    ShowText(prompt, 7, 0, 0, 0, 4, 16, 0, 0, 0, 0);
    // Throws away the bytes sent for the prompt, so that the searches below see just what the
    // field sent.
    Sent();
    line->input = "12\b34\r";
    // The 2 is taken back in the buffer, leaving 134, but with echo off there is nothing on the
    // caller's screen to rub out and no backspace may be sent.
    Field(0, 0, 0, 0);
    EXPECT_EQ(KeyBuffer, "134");
    EXPECT_EQ(PageText(4, 16, 8), "PIN:    ");
    const std::string sent = Sent();
    EXPECT_EQ(sent.find("12"), std::string::npos);
    EXPECT_EQ(sent.find("34"), std::string::npos);
    EXPECT_EQ(sent.find('\b'), std::string::npos);
}

TEST_F(InputTest, WordWrapPastColumn79KeepsTheBlank) {
    DoorState.CursorRow = 2;
    DoorState.CursorCol = 1;
    // 70 + 1 + 9 characters. The last word does not fit, so it moves to row 3 and its old cells
    // are blanked. The buffer keeps the blank and gets no line break, so wrapping changes the
    // display and not the text.
    const std::string first = std::string(70, 'a') + " " + "bcdefghij";  // 80 characters
    line->input = first + "k\r";
    Field(0, 0);
    EXPECT_EQ(KeyBuffer, first + "k");
    EXPECT_EQ(PageText(2), std::string(70, 'a') + std::string(10, ' '));
    EXPECT_EQ(PageText(3, 1, 11), "bcdefghijk ");
}

TEST_F(InputTest, NoBlankNoWrap) {
    DoorState.CursorRow = 2;
    DoorState.CursorCol = 1;
    // Without a blank there is no word to move down. The buffer still takes all 82 characters
    // although the screen has no room for the last ones.
    line->input = std::string(82, 'x') + "\r";
    Field(0, 0);
    EXPECT_EQ(KeyBuffer, std::string(82, 'x'));
    EXPECT_EQ(PageText(3, 1, 2), "  ") << "the cursor stays at column 80";
}

TEST_F(InputTest, BackspaceBringsTheWrappedLineBack) {
    DoorState.CursorRow = 2;
    std::string prompt = "Say: ";
    line->input = std::string(60, 'a') + " " + std::string(14, 'b');  // wraps at column 79
    line->input += "\b\b\b\b\b\b\b\b\b\b\b\b\b\b";                    // the rest row is empty again
    // Seventeen backspaces remove sixteen characters: fourteen b, the blank and one a. The first
    // of these three just moves back up to the row above and deletes nothing.
    line->input += "\b\b\b";   // the row above back, then its blank and one a
    line->input += "Z\r";
    InputField(0, 0, 14, 1, 0, prompt, 11, 0, 2, 1, 1);
    EXPECT_EQ(KeyBuffer, std::string(59, 'a') + "Z");
    EXPECT_EQ(PageText(2, 1, 66), "Say: " + std::string(59, 'a') + "Z ");
}

TEST_F(InputTest, AFieldWithoutLimitEndsAtTheTwentyFirstWrappedLine) {
    DoorState.CursorRow = 1;
    std::string typed;
    // Each word with its blank is 76 characters. The field has to end by itself after more than 20
    // words (1520 characters) and before all 22 (1672), without having reached the Enter.
    for (int i = 0; i < 22; ++i) typed += std::string(75, 'w') + " ";
    line->input = typed + "\r";
    Field(0, 0);
    const std::string whole = KeyBuffer;
    EXPECT_EQ(whole, typed.substr(0, whole.size())) << "nothing typed is lost";
    EXPECT_GT(whole.size(), 20u * 76);
    EXPECT_LT(whole.size(), 22u * 76);
    EXPECT_FALSE(line->input.empty()) << "the rest waits for the next field";
}

TEST_F(InputTest, AFieldWithoutLimitHoldsTwentyOneRowsOfUnbrokenText) {
    line->input = std::string(1700, 'x') + "\r";
    Field(0, 0);
    // 21 rows of 80 columns make 1680. Of the 1701 bytes queued, 21 are left: twenty x and the
    // Enter.
    EXPECT_EQ(KeyBuffer, std::string(1680, 'x'));
    EXPECT_EQ(line->input.size(), 21u);
}

// The local key goes first; the caller's key waiting meanwhile comes next,
// neither lost nor out of the caller's order.
TEST_F(InputTest, LocalKeyFirstInTheSamePassAndTheCallersKeyKept) {
    struct Case {
        const char* local;
        const char* remote;
        const char* typed;
    } const cases[] = {
        {"b", "a\r", "ba"},
        {"xy", "ab\r", "xyab"},
        {"\b", "ab\r", "ab"},  // the sysop's backspace, on an empty field, takes nothing of the caller's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local);
        ConsoleInjectKeys(c.local);
        // By default the fake line holds back the caller's bytes while a local key waits.
        // Switching that off makes both available in the same pass, which is the case under test.
        line->holdForLocal = false;
        line->input = c.remote;
        Field(0, 0);
        EXPECT_EQ(KeyBuffer, c.typed);
        EXPECT_EQ(line->input, "");
    }
}

TEST_F(InputTest, SysopTypesIntoTheFieldToo) {
    ConsoleInjectKeys("ok\r");
    Field(0, 0);
    EXPECT_EQ(KeyBuffer, "ok");
}

// The PC's extended-key bytes are plain text from the caller; a terminal's
// key sequence is one key that is no text.
TEST_F(InputTest, CallersFunctionKeysAreNoSysopKeys) {
    // Each key is a NUL and a scan code, so the length of 2 must be given. From the caller the NUL
    // is dropped and the second byte is text: ?, D, H and B. The escape sequences added below
    // vanish whole, leaving ?DHBx.
    const std::string f5 = std::string("\0?", 2), f10 = std::string("\0D", 2);
    const std::string up = std::string("\0H", 2), f8 = std::string("\0B", 2);
    line->input = f5 + f10 + up + f8 + "\x1b[21~\x1bOP\x1b[A\x1b[1;5D" + "x\r";
    Field(0, 0);
    EXPECT_EQ(KeyBuffer, "?DHBx");
    // The same keys pressed by the sysop would add time or open the chat; none of that may happen
    // from the caller's side.
    EXPECT_EQ(DoorState.TimeAdjust, 0);
    EXPECT_FALSE(DoorState.InChat);
    const std::string sent = Sent();
    EXPECT_EQ(sent.find("Sysop has exited"), std::string::npos);
    EXPECT_EQ(sent.find("CHAT"), std::string::npos);
}

TEST_F(InputTest, FieldTimeoutIsToldApartFromTextWithoutALineEnd) {
    DoorState.NoNewlineOnce = true;
    line->input = "ab";
    const FieldAnswer silent = Field(0, 0, -1);
    EXPECT_TRUE(silent.timedOut);
    EXPECT_EQ(silent.text, "") << "what was typed before the time-out is dropped";
    EXPECT_EQ(Sent().find("\r\n"), std::string::npos);
    EXPECT_FALSE(DoorState.NoNewlineOnce) << "meant for this field only";

    // A caller may really type -1, so a time-out has to be recognised by the timedOut flag and
    // never by the text.
    line->input = "-1\r";
    const FieldAnswer typed = Field(0, 0, 30);
    EXPECT_FALSE(typed.timedOut);
    EXPECT_EQ(typed.text, "-1");
    EXPECT_EQ(KeyBuffer, "-1");
}

TEST_F(InputTest, NoNewlineOnceSkipsTheLineEndOnce) {
    DoorState.NoNewlineOnce = true;
    line->input = "x\r";
    Field(0, 0);
    EXPECT_EQ(Sent().find("\r\n"), std::string::npos);
    EXPECT_FALSE(DoorState.NoNewlineOnce);
    line->input = "y\r";
    Field(0, 0);
    EXPECT_NE(Sent().find("\r\n"), std::string::npos);
}

TEST_F(InputTest, EscapeEndsAChatLineOnlyInChat) {
    // The literal is split because the d of done would count as a hex digit of the escape.
    ConsoleInjectKeys("\x1b" "done\r");
    Field(0, 0);
    EXPECT_EQ(KeyBuffer, "done");

    DoorState.InChat = true;
    // In chat the sysop's Escape ends the line without Enter. The hi typed before it is dropped
    // and the buffer holds the Escape alone, which is how the calling code can tell.
    ConsoleInjectKeys("hi\x1b");
    Field(0, 1);
    EXPECT_EQ(KeyBuffer, "\x1b");
    line->input = "\x1b\r";
    Field(0, 1);
    EXPECT_EQ(KeyBuffer, "") << "the caller's Escape ends nothing";
}

// The star is lost only while FossilMode is set; the second half proves that it is ordinary text
// otherwise.
TEST_F(InputTest, FossilLineDropsTheStar) {
    DoorState.FossilMode = true;
    line->input = "a*b\r";
    Field(0, 0);
    EXPECT_EQ(KeyBuffer, "ab");
    DoorState.FossilMode = false;
    line->input = "a*b\r";
    Field(0, 0);
    EXPECT_EQ(KeyBuffer, "a*b");
}

TEST_F(InputTest, PromptWithMarkupAndTypedMarkersShownLiterally) {
    line->input = "^x^\r";
    // The carets in the prompt switch the highlight and take no cells, so the n of now stands in
    // column 6. What the caller types is not read as markup, and its carets show.
    InputField(0, 0, 7, 0, 0, "Name ^now^: ", 11, 0, 6, 1, 1);
    EXPECT_EQ(PageText(6, 1, 13), "Name now: ^x^");
    EXPECT_EQ(ScreenGetCell(6, 6).attr, 0x0C);
    EXPECT_EQ(KeyBuffer, "^x^");
}

TEST_F(InputTest, PressEnterOnAnAnsiTerminal) {
    DoorState.CursorRow = 8;
    DoorState.CursorCol = 5;
    line->input = "zz\r";
    PressEnter();
    // The prompt is wiped again after Enter, and the cursor goes back to where it was before the
    // call.
    EXPECT_EQ(PageText(23), std::string(80, ' '));
    const std::string sent = Sent();
    EXPECT_NE(sent.find("\x1b[23;26f"), std::string::npos) << "centred on row 23";
    EXPECT_NE(sent.find("ENTER"), std::string::npos);
    EXPECT_EQ(sent.find("zz"), std::string::npos) << "no echo";
    EXPECT_EQ(DoorState.CursorRow, 8);
    EXPECT_EQ(DoorState.CursorCol, 5);
    EXPECT_FALSE(DoorState.NoNewlineOnce);
}

TEST_F(InputTest, PressEnterOnAPlainTerminal) {
    DoorState.AnsiEnabled = false;
    DoorState.CursorRow = 4;
    line->input = "\r";
    PressEnter();
    // Compares the whole output: without ANSI the prompt is placed by a new line and 27 blanks,
    // with no escape sequences and no line end after Enter.
    EXPECT_EQ(Sent(), "\r\n" + std::string(27, ' ') + " Press <ENTER> to Continue ");
}
