// Date parts, the posting command and the log line shapes.
#include <gtest/gtest.h>

#include "door/norvx.h"

// The text is read the way old BASIC does it. Reading stops at the first character that cannot
// belong to a number, so "7x" gives 7. Blanks are skipped even between digits, so "9 9" gives 99.
// Text with no leading number gives 0 and no error, so a caller cannot tell "x7" from "0".
TEST(NumericValue, AsBasicReadsANumber) {
    const std::pair<const char*, double> cases[] = {
        {"7", 7}, {"07", 7}, {"7x", 7}, {" 7", 7}, {"-1", -1}, {"+3", 3},
        {"1.5", 1.5}, {"x7", 0}, {"", 0}, {"9 9", 99}, {"..", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(NumericValue(text), value) << text;
}

// Padding applies to text whose value is exactly a whole number from 1 to 9. That is why "7x" is
// stored as "07" while "1.5" stays as typed. Nothing here checks the range: "0", "13" and "ab"
// pass through unchanged.
TEST(DateParts, OneToNineArePaddedAndNinetyNineIsEveryMonth) {
    const std::pair<const char*, const char*> months[] = {
        {"1", "01"}, {"01", "01"}, {"9", "09"}, {"7x", "07"}, {"10", "10"}, {"13", "13"},
        {"99", "ALL"}, {"0", "0"}, {"ab", "ab"}, {"1.5", "1.5"}, {"-1", "-1"},
    };
    for (const auto& [typed, stored] : months) EXPECT_EQ(MonthPart(typed), stored) << typed;
    EXPECT_EQ(DayPart("5"), "05");
    // Only the month turns 99 into "ALL"; a day of 99 is kept as typed.
    EXPECT_EQ(DayPart("99"), "99");
    EXPECT_EQ(DayPart("31"), "31");
}

// A comma is refused at any position. A quote is refused only as the first character after leading
// blanks, so "1\"" passes and " \"1" does not. Two blanks alone are storable, so this check does
// not reject an empty date.
TEST(DateParts, CommasAndLeadingQuotesAreRefused) {
    for (const char* bad : {",", "1,", ",5", "\"1", " \"1", "19,6"})
        EXPECT_FALSE(DatePartStorable(bad)) << bad;
    for (const char* good : {"12", "1\"", "ab", "  ", "1996"})
        EXPECT_TRUE(DatePartStorable(good)) << good;
}

// The arguments run style, day, month, year. Style U prints the month first with dashes, so day
// "05" and month "01" give "01-05-1996". Style E keeps the day first and uses dots. "ALL" lands
// wherever the month goes.
TEST(DateParts, LineInEitherStyle) {
    EXPECT_EQ(DateLine("U", "05", "01", "1996"), "01-05-1996");
    EXPECT_EQ(DateLine("u", "05", "ALL", "1996"), "ALL-05-1996");
    EXPECT_EQ(DateLine("E", "15", "ALL", "1996"), "15.ALL.1996");
    EXPECT_EQ(DateLine("e", "07", "03", "1996"), "07.03.1996");
    EXPECT_TRUE(DateStyleKnown("e"));
    // The whole text must be the style letter; a longer word that begins with it is not accepted.
    EXPECT_FALSE(DateStyleKnown("EU"));
}

// The comparison with "ALL" is exact and minds case, so "all" is posted as a private message to
// that name. An empty message base still leaves "/MSG:" in place, and a base with a blank in it is
// not quoted.
TEST(PostingCommand, PublicForExactlyAllAndPrivateOtherwise) {
    EXPECT_EQ(PostingCommand("MAIN", "ALL"), "MSGFORM /LTR:reminder.out /MSG:MAIN /NET /TO:ALL");
    EXPECT_EQ(PostingCommand("MAIN", "John Smith"),
              "MSGFORM /LTR:reminder.out /MSG:MAIN /PRI /NET /TO:John Smith");
    EXPECT_EQ(PostingCommand("", "ALL"), "MSGFORM /LTR:reminder.out /MSG: /NET /TO:ALL");
    EXPECT_EQ(PostingCommand("THE BASE", "all"),
              "MSGFORM /LTR:reminder.out /MSG:THE BASE /PRI /NET /TO:all");
}

TEST(PostingCommand, RecipientReadBack) {
    EXPECT_EQ(RecipientOf(PostingCommand("B", "ALL")), "ALL");
    // The first "/TO:" wins, so one inside the message base shifts the start of the recipient and
    // drags the rest of the command along.
    EXPECT_EQ(RecipientOf(PostingCommand("B /TO:X", "JOHN")), "X /PRI /NET /TO:JOHN");
    // The recipient is cut at 30 characters.
    EXPECT_EQ(RecipientOf(PostingCommand("B", std::string(40, 'N'))), std::string(30, 'N'));
    // Without a marker the result is the text from the fourth character on, as if the marker stood
    // at position 0 and its four characters were skipped. "MSGFORM /X" therefore gives "FORM /X",
    // and "AB" is too short to give anything.
    EXPECT_EQ(RecipientOf("MSGFORM /X"), "FORM /X");
    EXPECT_EQ(RecipientOf("AB"), "");
    EXPECT_EQ(RecipientOf("x /TO:"), "");
}

TEST(PostingCommand, OwnReminderIsTheWholeRecipient) {
    const std::string pat = PostingCommand("MAIN", "Pat Caller");
    struct Case {
        const char* name;
        std::string command;
        bool own;
    } cases[] = {
        {"Pat Caller", pat, true},
        {"pat caller", pat, true},              // blind to case
        {"Pat Caller", PostingCommand("MAIN", "PAT CALLER"), true},  // typed by another caller
        {" Pat Caller ", pat + "  ", true},     // blanks at the ends
        {"Pat", pat, false},                    // a part of a longer name
        {"AL", PostingCommand("MAIN", "SAL SMITH"), false},
        {"AL", PostingCommand("MAIN", "WALTER"), false},
        {"AL", PostingCommand("MAIN", "ALL"), false},
        {"Pat Caller", PostingCommand("MAIN", "Pat Callerson"), false},
        {"Pat  Caller", pat, false},            // inner blanks count
        {"Pat Caller", PostingCommand("MAIN", "ALL"), false},
        // Names found only in the fixed text or the message base.
        {"MAIN", pat, false},
        {"NET", pat, false},
        {"MSGFORM", pat, false},
        {"", pat, false},
        {"  ", PostingCommand("MAIN", ""), false},
        {"Pat", "MSGFORM /MSG:Pat", false},     // no recipient at all
    };
    // A blank name must be ruled out on its own. With a name of two blanks and an empty recipient
    // both sides are empty after trimming, so a plain comparison would call the reminder the
    // caller's own.
    for (const Case& c : cases) EXPECT_EQ(AddressedTo(c.name, c.command), c.own) << c.name;
}

TEST(PostingCommand, TypedNames) {
    EXPECT_EQ(UpperCase("john smith"), "JOHN SMITH");
    // Only the plain letters a to z change; a byte above 127 is left as it is.
    EXPECT_EQ(UpperCase("\x84mile"), "\x84MILE");
    for (const char* ok : {"JOHN", "o'brien", "A/B", "\x8e"}) EXPECT_TRUE(RecipientNameAllowed(ok)) << ok;
    // The refused names are the blank ones, those with the redirection and pipe characters of a
    // command line, and those with control characters. The name ends up in the posting command,
    // where such characters would not act as text.
    for (const char* bad : {"", "   ", "a>b", "a<b", "a|b", "a\rb", "a\x1b"})
        EXPECT_FALSE(RecipientNameAllowed(bad)) << bad;
}

TEST(LogLines, Columns) {
    EXPECT_EQ(LogSeparatorLine(), std::string(70, '='));
    EXPECT_EQ(LogHeaderLine("03-05-2026", "23:59:50", "In Pat"), "03-05-2026  23:59:50  In Pat");
    // The twelve blanks at the start are as wide as a ten-character date and its two following
    // blanks, so event times line up under the header's time.
    const std::string event = LogEventLine("09:08:07", "Added");
    EXPECT_EQ(event.substr(0, 12), std::string(12, ' '));
    EXPECT_EQ(event.substr(12, 8), "09:08:07");
    EXPECT_EQ(event.substr(20), "  Added");
    EXPECT_EQ(LogDetailLine("+ msg"), std::string(20, ' ') + "+ msg");

    // Every written line carries its date; the time and text keep their
    // columns, and lines that start with something of their own stay.
    const std::string date = "03-05-2026";
    EXPECT_EQ(DatedLogLine(event, date), date + "  09:08:07  Added");
    // The date replaces the first ten blanks and is not put in front of them. A detail line starts
    // with 20 blanks, so ten remain and its text does not move.
    EXPECT_EQ(DatedLogLine(LogDetailLine("+ msg"), date), date + std::string(10, ' ') + "+ msg");
    for (const std::string& line : {LogSeparatorLine(), LogHeaderLine(date, "23:59:50", "In"),
                                    std::string("   short"), std::string()})
        EXPECT_EQ(DatedLogLine(line, date), line);
}

// A level equal to the sysop level is enough. The last case sets the two ends of the 32-bit range
// against each other, where a comparison by subtraction would overflow. When the sysop choice is
// present, the exit and language keys each move up by one, from 4 and 5 to 5 and 6.
TEST(MenuKeys, SignedLevelComparison) {
    struct Case {
        int32_t level, sysop;
        bool sysopChoice;
        const char *exitKey, *languageKey;
    } cases[] = {
        {100, 100, true, "5", "6"}, {99, 100, false, "4", "5"},
        {-1, 100, false, "4", "5"}, {-5, -10, true, "5", "6"},
        {INT32_MIN, INT32_MAX, false, "4", "5"},
    };
    for (const Case& c : cases) {
        const MenuKeys keys = MenuKeysFor(c.level, c.sysop);
        EXPECT_EQ(keys.SysopChoice, c.sysopChoice) << c.level;
        EXPECT_EQ(keys.ExitKey, c.exitKey) << c.level;
        EXPECT_EQ(keys.LanguageKey, c.languageKey) << c.level;
    }
}

TEST(LanguageKeys, LettersInEitherCase) {
    EXPECT_EQ(LanguageForKey("a"), "SYSOP");
    EXPECT_EQ(LanguageForKey("B"), "ENGLISH");
    EXPECT_EQ(LanguageForKey("h"), "JETHRO");
    // The empty result means that no language was chosen. It covers letters past the last one,
    // digits, and more than one character.
    for (const char* none : {"", "i", "-1", "1", "AB"}) EXPECT_EQ(LanguageForKey(none), "") << none;
}
