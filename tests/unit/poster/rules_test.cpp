// The poster's pure rules: the due test of both stored date forms, the form
// test of a stored command, the letter's bytes and the log-line shapes.
#include <gtest/gtest.h>

#include "poster/norvxmsg.h"

TEST(DueToday, BothDateFormsDatedAndMonthly) {
    const std::string today = "03-05-2026";
    struct Case {
        const char* line;
        DueKind due;
    } cases[] = {
        {"03-05-2026", DueKind::Dated},
        {"03-06-2026", DueKind::NotDue},     // tomorrow
        {"03-04-2026", DueKind::NotDue},     // yesterday
        {"03-05-2025", DueKind::NotDue},     // a year ago
        {"3-05-2026", DueKind::NotDue},      // not the ten characters
        {"ALL-05-1996", DueKind::Monthly},
        {"ALL-05", DueKind::Monthly},
        {"ALL-06-1996", DueKind::NotDue},
        {"ALL-5-1996", DueKind::NotDue},
        {"all-05-1996", DueKind::NotDue},
        {"ALL-", DueKind::NotDue},
        {"05.03.2026", DueKind::Dated},
        {"05.03.2025", DueKind::NotDue},
        {"03.05.2026", DueKind::NotDue},     // day and month the other way round
        {"05.ALL.1996", DueKind::Monthly},
        {"05.ALL", DueKind::Monthly},
        {"06.ALL.1996", DueKind::NotDue},
        {"05.ALLX.1996", DueKind::NotDue},
        {"ALL.05.1996", DueKind::NotDue},
        // Neither form: not due, and the pass goes on.
        {"", DueKind::NotDue},
        {"tomorrow", DueKind::NotDue},
        {"05/03/2026", DueKind::NotDue},
    };
    for (const Case& c : cases) EXPECT_EQ(DueToday(c.line, today), c.due) << c.line;
}

TEST(CheckPostingCommand, OnlyTheDoorsFormWithoutRedirection) {
    struct Case {
        std::string command;
        CommandFault fault;
    } cases[] = {
        {PostingCommand("MAIN", "Pat Caller"), CommandFault::None},
        {PostingCommand("MAIN", "ALL"), CommandFault::None},
        {PostingCommand("", "ALL"), CommandFault::None},
        {PostingCommand("MY BASE", "JOHN SMITH"), CommandFault::None},
        {"msgform /ltr:REMINDER.OUT /msg:MAIN /PRI /NET /TO:X", CommandFault::None},
        {"MSGFORM /LTR:reminder.out /MSG:MAIN", CommandFault::None},  // no /TO: still runs
        // Without a shell these are plain words for MSGFORM.
        {PostingCommand("MAIN", "X; touch pwned"), CommandFault::None},
        {PostingCommand("MAIN", "$(touch pwned)"), CommandFault::None},
        {PostingCommand("MAIN", "`touch pwned`"), CommandFault::None},
        {PostingCommand("MAIN", "A && touch pwned"), CommandFault::None},
        {PostingCommand("MAIN", "A | touch pwned"), CommandFault::RedirectsOrPipes},
        {PostingCommand("MAIN", "A > pwned"), CommandFault::RedirectsOrPipes},
        {PostingCommand("MAIN", "A < /etc/passwd"), CommandFault::RedirectsOrPipes},
        {PostingCommand("MAIN>x", "A"), CommandFault::RedirectsOrPipes},
        {"", CommandFault::NotPostingCommand},
        {"MSGFORM", CommandFault::NotPostingCommand},
        {"rm -rf / /LTR:reminder.out /MSG:MAIN /NET /TO:ALL", CommandFault::NotPostingCommand},
        {"MSGFORMX /LTR:reminder.out /MSG:MAIN /NET /TO:ALL", CommandFault::NotPostingCommand},
        {"MSGFORM /LTR:/etc/passwd /MSG:MAIN /NET /TO:ALL", CommandFault::NotPostingCommand},
        {" MSGFORM /LTR:reminder.out /MSG:MAIN /NET /TO:ALL", CommandFault::NotPostingCommand},
        {"/bin/MSGFORM /LTR:reminder.out /MSG:MAIN /NET /TO:ALL", CommandFault::NotPostingCommand},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckPostingCommand(c.command), c.fault) << c.command;
}

TEST(Letter, FifteenLinesAroundTheReminderLanguagesTexts) {
    LanguageTable texts;
    texts[40] = "forty";
    texts[41] = "\\_|   forty-one |";
    texts[42] = "  |   forty-two |";
    const std::vector<std::string> expected = {
        "NORVEX",
        "forty",
        " ________________________",
        "/\\                       \\",
        "\\_|   forty-one |",
        "  |                       |",
        "  |   forty-two |",
        "  |   ____________________|_",
        "   \\_/_____________________/",
        "",
        "                              -=-=-=-=-=-=-=-=-=-",
        "  a message with blanks  ",
        "",
        "---",
        "* NORVEX *",
    };
    const std::vector<std::string> got = LetterLines(texts, "  a message with blanks  ");
    EXPECT_EQ(got, expected);
    // The drawing piece by piece, counted rather than copied.
    ASSERT_EQ(got.size(), 15u);
    EXPECT_EQ(got[2], " " + std::string(24, '_'));
    EXPECT_EQ(got[3], "/\\" + std::string(23, ' ') + "\\");
    EXPECT_EQ(got[5], "  |" + std::string(23, ' ') + "|");
    EXPECT_EQ(got[7], "  |   " + std::string(20, '_') + "|_");
    EXPECT_EQ(got[8], "   \\_/" + std::string(21, '_') + "/");
    EXPECT_EQ(got[10], std::string(30, ' ') + "-=-=-=-=-=-=-=-=-=-");
}

TEST(PosterLog, LineShapesAndColumns) {
    ConfiguredTexts[44] = "Posting run";
    ConfiguredTexts[45] = "Done:";
    ConfiguredTexts[46] = "posted";
    ConfiguredTexts[62] = "never shown";
    EXPECT_EQ(PosterHeaderLines("03-05-2026", "01:02:03"),
              (std::vector<std::string>{std::string(70, '='), "03-05-2026  01:02:03  Posting run"}));
    const ReminderRecord record{"03-05-2026", "ENGLISH",
                                PostingCommand("MAIN", "A NAME LONGER THAN THIRTY CHARACTERS"), "hi"};
    EXPECT_EQ(PostingLogLines("01:02:03", record),
              (std::vector<std::string>{std::string(12, ' ') + "01:02:03  A NAME LONGER THAN THIRTY CHAR ",
                                        std::string(22, ' ') + "hi"}));
    // Without "/TO:" the recipient is read from the fourth character on.
    const ReminderRecord bare{"", "", "MSGFORM /LTR:reminder.out", "hi"};
    EXPECT_EQ(PostingLogLines("01:02:03", bare)[0], std::string(12, ' ') + "01:02:03  FORM /LTR:reminder.out ");
    EXPECT_EQ(SummaryLogLine("23:59:59", 0), std::string(12, ' ') + "23:59:59  Done: 0 posted");
    EXPECT_EQ(SummaryLogLine("23:59:59", 40000), std::string(12, ' ') + "23:59:59  Done: 40000 posted");
}
