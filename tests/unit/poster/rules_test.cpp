// The poster's pure rules: the due test of both stored date forms, the form
// test of a stored command, the letter's bytes and the log-line shapes.
#include <gtest/gtest.h>

#include "platform/version.h"
#include "poster/norvxmsg.h"

// A window of today alone: what falls due on it.
TEST(DueDaysWithin, TodayBothDateFormsDatedAndMonthly) {
    // Only NotDue changes the expectation. Dated and Monthly both expect the one day LastDay, and
    // the two names just show which form a row exercises.
    enum Due { NotDue, Dated, Monthly };
    struct Case {
        const char* line;
        Due due;
    } cases[] = {
        {"03-05-2026", Dated},
        {"03-06-2026", NotDue},     // tomorrow
        {"03-04-2026", NotDue},     // yesterday
        {"03-05-2025", NotDue},     // a year ago
        {"3-05-2026", NotDue},      // not the ten characters
        {"ALL-05-1996", Monthly},
        {"ALL-05", Monthly},
        {"ALL-06-1996", NotDue},
        {"ALL-5-1996", NotDue},
        {"all-05-1996", NotDue},
        {"ALL-", NotDue},
        {"05.03.2026", Dated},
        {"05.03.2025", NotDue},
        {"03.05.2026", NotDue},     // day and month the other way round
        {"05.ALL.1996", Monthly},
        {"05.ALL", Monthly},
        {"06.ALL.1996", NotDue},
        {"05.ALLX.1996", NotDue},
        {"ALL.05.1996", NotDue},
        // Neither form: not due, and the pass goes on.
        {"", NotDue},
        {"tomorrow", NotDue},
        {"05/03/2026", NotDue},
    };
    // With a one-day window FirstDay and LastDay are the same day, so LastDay serves as the
    // expected value of each due row.
    const DueWindow today = WindowOfToday("03-05-2026");
    // The whole vector is compared, so a row also fails if its day comes back twice.
    for (const Case& c : cases)
        EXPECT_EQ(DueDaysWithin(c.line, today),
                  c.due == NotDue ? std::vector<long>{} : std::vector<long>{today.LastDay})
            << c.line;
}

// Rows built with PostingCommand prove that what the builder writes passes the check; the literal
// rows stand for lines edited by hand. The characters >, < and | are refused in the base name as
// well as in the recipient, as "MAIN>x" shows. The command word and the switches match in either
// case, but a leading blank, a path before MSGFORM or a longer word such as MSGFORMX is refused.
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
    // The command is printed on failure because the rows carry no names of their own.
    for (const Case& c : cases) EXPECT_EQ(CheckPostingCommand(c.command), c.fault) << c.command;
}

TEST(Letter, FifteenLinesAroundTheReminderLanguagesTexts) {
    // Only texts 40 to 42 are set, the three the letter takes from the table. They land at indexes
    // 1, 4 and 6 of the result, and the other lines are fixed apart from the message at index 11.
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
    // The message has blanks at both ends, so trimming it would break the comparison.
    const std::vector<std::string> got = LetterLines(texts, "  a message with blanks  ");
    EXPECT_EQ(got, expected);
    // The drawing piece by piece, counted rather than copied.
    ASSERT_EQ(got.size(), 15u);
    // The size assert before this stops the test on a shorter vector, so the indexes up to 10
    // exist. Each line is rebuilt from a repeat count, which shows a blank or underscore lost in
    // both the expected text and the code.
    EXPECT_EQ(got[2], " " + std::string(24, '_'));
    EXPECT_EQ(got[3], "/\\" + std::string(23, ' ') + "\\");
    EXPECT_EQ(got[5], "  |" + std::string(23, ' ') + "|");
    EXPECT_EQ(got[7], "  |   " + std::string(20, '_') + "|_");
    EXPECT_EQ(got[8], "   \\_/" + std::string(21, '_') + "/");
    EXPECT_EQ(got[10], std::string(30, ' ') + "-=-=-=-=-=-=-=-=-=-");
}

TEST(PosterLog, LineShapesAndColumns) {
    // ConfiguredTexts outlives the test, so what is set here stays for later tests in the same
    // process. The line builders read it when they are called, hence the texts come first.
    ConfiguredTexts[44] = "Posting run";
    ConfiguredTexts[45] = "Done:";
    ConfiguredTexts[46] = "posted";
    // None of the lines compared below holds this text, so a builder that picked up entry 62 would
    // fail the exact match.
    ConfiguredTexts[62] = "never shown";
    EXPECT_EQ(PosterHeaderLines("03-05-2026", "01:02:03"),
              (std::vector<std::string>{std::string(70, '='), "03-05-2026  01:02:03  Posting run"}));
    // The recipient has more than 30 characters on purpose. The first 30 end inside the last word,
    // at "A NAME LONGER THAN THIRTY CHAR".
    const ReminderRecord record{"03-05-2026", "ENGLISH",
                                PostingCommand("MAIN", "A NAME LONGER THAN THIRTY CHARACTERS"), "hi"};
    // The message is indented by 22 columns, that is 12 blanks, 8 for the time and 2 more, so it
    // stands right under the recipient. One blank follows the name even when it was cut.
    EXPECT_EQ(PostingLogLines("01:02:03", record),
              (std::vector<std::string>{std::string(12, ' ') + "01:02:03  A NAME LONGER THAN THIRTY CHAR ",
                                        std::string(22, ' ') + "hi"}));
    // Without "/TO:" the recipient is read from the fourth character on.
    const ReminderRecord bare{"", "", "MSGFORM /LTR:reminder.out", "hi"};
    // Index 3 of the command is the F of MSGFORM, so the log shows "FORM /LTR:reminder.out". Its
    // 22 characters are below the limit of 30 and nothing is cut.
    EXPECT_EQ(PostingLogLines("01:02:03", bare)[0], std::string(12, ' ') + "01:02:03  FORM /LTR:reminder.out ");
    // Without a third argument no "not posted" part is added, and a count of zero is still written
    // out.
    EXPECT_EQ(SummaryLogLine("23:59:59", 0), std::string(12, ' ') + "23:59:59  Done: 0 posted");
    // 40000 does not fit a signed 16-bit integer, so a count narrowed to one would show up here.
    EXPECT_EQ(SummaryLogLine("23:59:59", 40000), std::string(12, ' ') + "23:59:59  Done: 40000 posted");
}

TEST(PosterLog, TheSummaryCountsThoseNotPosted) {
    // Both texts are set again so that this test also passes when it is run alone or in another
    // order.
    ConfiguredTexts[45] = "Done:";
    ConfiguredTexts[46] = "posted";
    EXPECT_EQ(SummaryLogLine("23:59:59", 3, 2), std::string(12, ' ') + "23:59:59  Done: 3 posted, 2 not posted");
}

TEST(Dates, DayNumbersAndBackAcrossMonthsYearsAndLeapDays) {
    long day = 0;
    // Day 0 is 01-01-1970; the other day numbers count from there.
    ASSERT_TRUE(DayNumberOf("01-01-1970", day));
    EXPECT_EQ(day, 0);
    // The dates sit at the edges where calendar arithmetic slips: a leap day and the day after it,
    // the turn of a century, and 02-29-2000, which exists because 2000 is divisible by 400.
    for (const char* date : {"02-29-2024", "03-01-2024", "12-31-1999", "01-01-2000", "02-29-2000"}) {
        ASSERT_TRUE(DayNumberOf(date, day)) << date;
        EXPECT_EQ(DateOfDay(day), date);
    }
    // A round trip also succeeds when both directions share the same error, so a distance is
    // checked too: from 02-28 over 02-29 to 03-01 makes 2 days.
    DayNumberOf("03-01-2024", day);
    long before = 0;
    DayNumberOf("02-28-2024", before);
    EXPECT_EQ(day - before, 2);  // through the leap day
    // The first five have the right shape but name no calendar day, such as April 31. The others
    // fail on shape: one-digit month, two-digit year, dots, letters, nothing.
    for (const char* bad : {"02-29-2026", "02-30-2024", "13-01-2026", "00-10-2026", "04-31-2026",
                            "3-05-2026", "03-05-26", "03.05.2026", "ab-cd-efgh", ""})
        EXPECT_FALSE(DayNumberOf(bad, day)) << bad;
}

// The days of a window an item falls due on: a dated one on its day, a
// monthly one on its day of every month the window touches that has it.
TEST(DueDaysWithin, DatedOnTheirDayMonthlyInEveryMonthThatHasTheDay) {
    // The window runs from first to today with both ends included. The expected days stand in
    // ascending order, as the last row shows with one day in February and one in March.
    const struct {
        const char *first, *today, *line;
        std::vector<std::string> days;
    } cases[] = {
        {"02-26-2026", "03-05-2026", "02-26-2026", {"02-26-2026"}},
        {"02-26-2026", "03-05-2026", "26.02.2026", {"02-26-2026"}},
        {"02-26-2026", "03-05-2026", "02.26.2026", {}},  // not a dotted date
        {"02-26-2026", "03-05-2026", "02-25-2026", {}},
        {"02-26-2026", "03-05-2026", "03-06-2026", {}},
        {"02-26-2026", "03-05-2026", "02-30-2026", {}},
        {"02-26-2026", "03-05-2026", "ALL-05-1996", {"03-05-2026"}},
        {"02-26-2026", "03-05-2026", "ALL-28-1996", {"02-28-2026"}},
        {"02-26-2026", "03-05-2026", "01.ALL.1996", {"03-01-2026"}},
        {"02-26-2026", "03-05-2026", "ALL-29-1996", {}},  // no Feb 29 in 2026
        {"02-26-2026", "03-05-2026", "ALL-31-1996", {}},
        {"02-26-2026", "03-05-2026", "ALL-5-1996", {}},  // the day part as stored, two digits
        {"02-26-2024", "03-05-2024", "ALL-29-1996", {"02-29-2024"}},
        {"12-28-2025", "01-03-2026", "ALL-31-1996", {"12-31-2025"}},
        {"12-28-2025", "01-03-2026", "ALL-01-1996", {"01-01-2026"}},
        {"02-03-2026", "03-05-2026", "ALL-04-1996", {"02-04-2026", "03-04-2026"}},
    };
    for (const auto& c : cases) {
        // WindowOfToday starts both ranges at today. Both starts are moved back to the same day
        // here, so dated and monthly lines see one window; the CatchUp test covers starts that
        // differ.
        DueWindow window = WindowOfToday(c.today);
        DayNumberOf(c.first, window.FirstDay);
        window.MonthlyFirstDay = window.FirstDay;
        std::vector<std::string> days;
        // Day numbers are turned back into dates so that a failure prints something readable.
        for (const long day : DueDaysWithin(c.line, window)) days.push_back(DateOfDay(day));
        EXPECT_EQ(days, c.days) << c.line << " " << c.first;
    }
}

TEST(DueDaysWithin, WhatCanNeverFallDue) {
    long today = 0;
    DayNumberOf("03-05-2026", today);
    // An empty reason means the line can fall due. A past date is fine, and 2126 is exactly 100
    // years from 2026 and so still within the limit.
    for (const char* fine : {"03-05-2026", "01-01-2000", "05.03.2126", "ALL-31-1996", "01.ALL.2000"})
        EXPECT_EQ(NeverDueReason(fine, today), "") << fine;
    // The reason quotes the stored text. For "ALL-5-1996" the day part is the two characters after
    // "ALL-", which gives "5-".
    const struct {
        const char *line, *reason;
    } never[] = {
        {"13-05-2026", "\"13-05-2026\" is no day of the calendar"},
        {"02-30-2026", "\"02-30-2026\" is no day of the calendar"},
        {"03-05-3120", "the year 3120 is more than 100 years away"},
        {"ALL-32-1996", "no month has a day \"32\""},
        {"ALL-5-1996", "no month has a day \"5-\""},
        {"tomorrow", "the date line \"tomorrow\" has no known form"},
        {"", "the date line \"\" has no known form"},
    };
    for (const auto& c : never) EXPECT_EQ(NeverDueReason(c.line, today), c.reason) << c.line;
}

TEST(CatchUp, FromTheDayAfterTheLastCompletedOneAtMostAMonthBack) {
    using Source = CatchUpState::Source;
    // What day means depends on the source. A Journal day is complete, so both ranges start on the
    // day after it. A LastPassFile day is done for monthly lines only, so dated ones start on that
    // day again. With None it has no effect. The cap reaches from 03-05 back 31 days to 02-02, and
    // in the last row the monthly start lies past LastDay, which leaves no monthly day at all.
    const struct {
        Source from;
        const char* day;
        const char *first, *monthlyFirst;
    } cases[] = {
        {Source::None, "01-01-2026", "03-05-2026", "03-05-2026"},          // first run: today alone
        {Source::Journal, "03-04-2026", "03-05-2026", "03-05-2026"},       // the night after
        {Source::Journal, "03-01-2026", "03-02-2026", "03-02-2026"},       // three nights missed
        {Source::Journal, "01-01-2026", "02-02-2026", "02-02-2026"},       // capped at 31 days
        {Source::Journal, "03-09-2026", "03-05-2026", "03-05-2026"},       // the clock went back
        {Source::LastPassFile, "03-02-2026", "03-02-2026", "03-03-2026"},  // its monthly ones were posted
        {Source::LastPassFile, "03-05-2026", "03-05-2026", "03-06-2026"},
    };
    long today = 0;
    DayNumberOf("03-05-2026", today);
    for (const auto& c : cases) {
        CatchUpState state;
        state.From = c.from;
        DayNumberOf(c.day, state.Day);
        const DueWindow w = CatchUpWindow("03-05-2026", state);
        EXPECT_EQ(DateOfDay(w.FirstDay), c.first) << c.day;
        EXPECT_EQ(DateOfDay(w.MonthlyFirstDay), c.monthlyFirst) << c.day;
        EXPECT_EQ(w.LastDay, today);
    }
    // The window now covers 03-02 to 03-05, so a completed day can fall inside it.
    DueWindow w = WindowOfToday("03-05-2026");
    w.FirstDay = today - 3;
    PassResult clean, failed;
    // The failure lies on 03-03, so the last completed day is 03-02. Taken as a Journal day, that
    // starts the next window on 03-03, the day that still has something to post.
    failed.NotPosted = 1;
    failed.FirstNotPostedDay = today - 2;
    EXPECT_EQ(CompletedDay(w, clean), today - 1);  // today is never complete
    EXPECT_EQ(CompletedDay(w, failed), today - 3);
}

TEST(PostingArguments, SwitchesSplitAtBlanksTheRecipientAsStored) {
    // A run of blanks before the recipient splits once and leaves no empty argument, so a base
    // name with blanks falls into several. From /TO: on the text stays one argument, with double
    // and trailing blanks kept.
    EXPECT_EQ(PostingArguments("MSGFORM /LTR:reminder.out /MSG:MY  BASE /PRI /NET /TO:Pat  Two  Blanks "),
              (std::vector<std::string>{"MSGFORM", "/LTR:reminder.out", "/MSG:MY", "BASE", "/PRI",
                                        "/NET", "/TO:Pat  Two  Blanks "}));
    // The first /TO: word, blind to case; a later one belongs to the name.
    EXPECT_EQ(PostingArguments("msgform /ltr:x /msg:A /to:A /TO:B"),
              (std::vector<std::string>{"msgform", "/ltr:x", "/msg:A", "/to:A /TO:B"}));
    // Here /TO: stands inside another word, so it starts no recipient.
    EXPECT_EQ(PostingArguments("MSGFORM /LTR:x /MSG:A/TO:B"),
              (std::vector<std::string>{"MSGFORM", "/LTR:x", "/MSG:A/TO:B"}));
    EXPECT_EQ(PostingArguments("MSGFORM /LTR:x /TO:"), (std::vector<std::string>{"MSGFORM", "/LTR:x", "/TO:"}));
}

TEST(PosterArguments, OptionsHelpAndUsageFaults) {
    using V = std::vector<std::string>;
    // The same object and message are passed to each call below, so defaults can only be checked
    // after the first one.
    PosterArguments a;
    std::string message;
    EXPECT_EQ(ParsePosterArguments({}, a, message), ArgumentsOutcome::Run);
    EXPECT_EQ(a.TimeoutSeconds, 120);
    EXPECT_FALSE(a.Since);
    // A value may follow its option as the next word or after an equals sign.
    EXPECT_EQ(ParsePosterArguments(V{"--timeout", "5", "--since=02-01-2026"}, a, message),
              ArgumentsOutcome::Run);
    EXPECT_EQ(a.TimeoutSeconds, 5);
    EXPECT_TRUE(a.Since);
    EXPECT_EQ(DateOfDay(a.SinceDay), "02-01-2026");
    EXPECT_EQ(ParsePosterArguments(V{"--help"}, a, message), ArgumentsOutcome::Help);
    EXPECT_NE(message.find("usage: norvxmsg"), std::string::npos);
    // Version and help share one outcome, and only the message tells them apart.
    EXPECT_EQ(ParsePosterArguments(V{"--version"}, a, message), ArgumentsOutcome::Help);
    EXPECT_EQ(message, std::string("norvxmsg (Norvex) ") + NorvexPackageVersion + "\n");
    // The rows cover a missing value, zero, a negative number, trailing letters, a number beyond
    // 32 bits, a date in year-first order, a plain word, and an unknown option that merely begins
    // like a known one.
    for (const V& bad : {V{"--timeout"}, V{"--timeout", "0"}, V{"--timeout", "-5"}, V{"--timeout=9x"},
                         V{"--timeout", "99999999999"}, V{"--since", "2026-02-01"}, V{"--since"},
                         V{"NORVX.CFG"}, V{"--timeouts=5"}, V{"-x"}}) {
        EXPECT_EQ(ParsePosterArguments(bad, a, message), ArgumentsOutcome::Bad) << bad[0];
        EXPECT_NE(message.find("usage:"), std::string::npos);
    }
}

TEST(LetterNameOf, TheLettersNameInAnotherCaseNeverAPathNorAnotherFile) {
    // The name comes back in the case it was stored in, and an empty name means the command has no
    // acceptable letter.
    struct Case {
        const char* command;
        const char* name;
    } cases[] = {
        {"MSGFORM /LTR:reminder.out /MSG:MAIN /NET /TO:ALL", "reminder.out"},
        {"msgform /ltr:Reminder.Out /msg:MAIN /PRI /NET /TO:Pat", "Reminder.Out"},
        {"MSGFORM /LTR:REMINDER.OUT /MSG:MAIN /NET /TO:ALL", "REMINDER.OUT"},
        {"MSGFORM /LTR:../reminder.out /MSG:MAIN /NET /TO:ALL", ""},
        {"MSGFORM /LTR:/tmp/reminder.out /MSG:MAIN /NET /TO:ALL", ""},
        {"MSGFORM /LTR:REMIND.DAT /MSG:MAIN /NET /TO:ALL", ""},
        {"MSGFORM /LTR: /MSG:MAIN /NET /TO:ALL", ""},
        {"MSGFORM /MSG:MAIN /NET /TO:ALL", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LetterNameOf(c.command), c.name) << c.command;
}
