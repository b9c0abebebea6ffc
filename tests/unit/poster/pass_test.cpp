// The pass over REMIND.DAT in a scratch directory, with a stand-in for the
// program runner that records each command and the letter as it then was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "language/compiled.h"
#include "poster/norvxmsg.h"

namespace {

// The day the passes run for, month first. It is fixed so that due dates do not depend on the
// clock; the dates in the log do come from the clock, which is why the log checks use LogDateNow.
const std::string Today = "03-05-2026";

ProgramRun Exited(int status) {
    ProgramRun run;
    run.How = ProgramRun::Ending::Exited;
    run.Status = status;
    return run;
}

ProgramRun Ending(ProgramRun::Ending how, int status = 0) {
    ProgramRun run;
    run.How = how;
    run.Status = status;
    return run;
}

// One call of the runner. The letter's text is copied at that moment because the letter file is
// gone once the pass has ended.
struct Posting {
    std::string Command, Letter, Identity;
};

// Each test works in a scratch directory made the current one, since the poster's files are named
// without a path. Run hands the pass a runner that starts nothing and answers with runResult and
// errorHead.
class PassTest : public ::testing::Test {
protected:
    std::filesystem::path dir, previous;
    std::vector<Posting> postings;
    // The runner's answer to the next posting. It stays in force until a test or duringRun changes
    // it.
    ProgramRun runResult = Exited(0);
    std::string errorHead;
    DueWindow window = WindowOfToday(Today);
    // Lives through several calls of Run within a test, so a second pass knows what the first one
    // recorded.
    Journal journal;
    // Called inside the runner after the posting has been noted and before the answer is given. It
    // can therefore count the current posting in postings.size() and still choose that posting's
    // result.
    std::function<void()> duringRun = [] {};

    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so it needs an array of its own and
        // not a literal.
        char pattern[] = "/tmp/norvx-pass-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        WriteLanguage("ENGLISH", "en");
        WriteLanguage("GERMAN", "de");
    }
    void TearDown() override {
        // The scratch directory is left before it is removed, so that the process does not stay in
        // a directory that no longer exists.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
    }

    // Texts 1-60 read "<n>:<tag>".
    static void WriteLanguage(const std::string& name, const std::string& tag) {
        std::vector<EntryRecord> entries(PosterTextCount);
        for (int n = 1; n <= PosterTextCount; ++n) {
            const std::string text = std::to_string(n) + ":" + tag;
            // Text n sits at index n - 1: index 39 holds "40:en" with a TextLength of 5. The
            // number and the tag show in a letter which text was used and in which language.
            EntryRecord& e = entries[n - 1];
            e = {};
            e.TextLength = static_cast<uint8_t>(text.size());
            text.copy(e.Text, text.size());
            e.MaxLength = 40;
        }
        ASSERT_TRUE(WriteCompiledLanguage(entries, name));
    }

    static void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string, just as an empty file does, so a test that cares
    // about the difference asks Exists.
    static std::string Read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    static bool Exists(const std::string& name) { return std::filesystem::exists(name); }

    PassResult Run(bool logging = false) {
        PassOptions options;
        options.Window = window;
        options.Logging = logging;
        options.PassJournal = &journal;
        options.Run = [this](const std::string& command, const std::string& identity) {
            postings.push_back({command, Read(LetterFileName), identity});
            duringRun();
            // Built after duringRun, so a change the hook makes to runResult already applies to
            // this posting.
            return LimitedRun{runResult, errorHead};
        };
        return RunPostingPass(options);
    }
};

// The tag goes into both the command and the message, so a posting can be traced back to its
// reminder: "today" gives the user "USER today" and the text "message today".
ReminderRecord Record(const std::string& date, const std::string& tag,
                      const std::string& language = "ENGLISH") {
    return {date, language, PostingCommand("MAIN", "USER " + tag), "message " + tag};
}

}  // namespace

TEST_F(PassTest, PostsWhatIsDueAndDropsOnlyTheDatedOnes) {
    // With a window of one day, five of the eight are due: the two for the 5th of each month, the
    // dotted date, the plain one, and the date with a blank before it and more text behind it.
    // Yesterday's is past the window and is not made up for.
    const std::vector<ReminderRecord> all = {
        Record("03-05-2026", "today"),       Record("03-06-2026", "tomorrow"),
        Record("03-04-2026", "yesterday"),   Record("ALL-05-1996", "monthly"),
        Record("ALL-06-1996", "other day"),  Record("05.03.2026", "dotted", "GERMAN"),
        Record("05.ALL.1996", "dotted monthly", "GERMAN"), Record(" 03-05-2026,x", "list item"),
    };
    Write("REMIND.DAT", FormatReminders(all));
    const PassResult result = Run();
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(result.Posted, 5);
    ASSERT_EQ(postings.size(), 5u);
    const char* posted[] = {"today", "monthly", "dotted", "dotted monthly", "list item"};
    for (size_t i = 0; i < postings.size(); ++i)
        EXPECT_EQ(postings[i].Command, PostingCommand("MAIN", std::string("USER ") + posted[i]));
    // Each letter in its reminder's own language.
    EXPECT_NE(postings[0].Letter.find("\r\n40:en\r\n"), std::string::npos);
    EXPECT_NE(postings[0].Letter.find("\r\n41:en\r\n"), std::string::npos);
    EXPECT_NE(postings[2].Letter.find("\r\n40:de\r\n"), std::string::npos);
    EXPECT_NE(postings[2].Letter.find("\r\n42:de\r\n"), std::string::npos);
    EXPECT_NE(postings[2].Letter.find("\r\nmessage dotted\r\n"), std::string::npos);
    // The three posted reminders with a full date are dropped. The two monthly ones were posted
    // too but stay for the next month, and those that were not due keep their order.
    EXPECT_EQ(Read("REMIND.DAT"), FormatReminders({all[1], all[2], all[3], all[4], all[6]}));
    EXPECT_FALSE(Exists(LetterFileName));
    EXPECT_FALSE(Exists("REMIND.TMP"));
}

// A stored line that fails the form test never passes it: it is refused
// for good; a program that cannot be started may be there tomorrow.
TEST_F(PassTest, ACommandNotRunStaysUncountedAndIsLogged) {
    // The first holds a pipe character, the second is not a posting command at all, and the third
    // is well formed but meets a runner that cannot start the program.
    const std::vector<ReminderRecord> all = {
        {Today, "ENGLISH", PostingCommand("MAIN", "A | touch pwned"), "piped"},
        {Today, "ENGLISH", "COMMAND /C DEL *.*", "not ours"},
        Record(Today, "not started"),
    };
    Write("REMIND.DAT", FormatReminders(all));
    runResult = Ending(ProgramRun::Ending::NotStarted);
    const PassResult result = Run(true);
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(result.Posted, 0);
    EXPECT_EQ(result.Refused, 2);
    EXPECT_EQ(result.NotPosted, 1);
    ASSERT_EQ(postings.size(), 1u);  // the refused two never reach the runner
    EXPECT_EQ(postings[0].Command, all[2].Command);
    // Neither a refusal nor a failed start takes a reminder out of the file.
    EXPECT_EQ(Read("REMIND.DAT"), FormatReminders(all));
    const std::string log = Read("NORVX.LOG");
    // The reason stands on a line of its own under the reminder, starting with the date and twelve
    // blanks. Looking for the joined lines also proves their order.
    EXPECT_NE(log.find("  A | touch pwned \r\n" + (LogDateNow() + std::string(12, ' ')) + "piped\r\n" +
                       (LogDateNow() + std::string(12, ' ')) +
                       "refused for good, not tried again: the command holds a redirection or pipe"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("refused for good, not tried again: the command is not a MSGFORM posting command"),
              std::string::npos);
    EXPECT_NE(log.find("not posted: MSGFORM could not be started"), std::string::npos);
    EXPECT_FALSE(Exists(LetterFileName));
}

// A posting that did not end with status 0 was no posting: the reminder
// stays, uncounted, and the log says how it ended.
TEST_F(PassTest, AProgramThatFailsHangsOrIsStoppedLeavesItsReminder) {
    const struct {
        ProgramRun run;
        const char* logged;
    } cases[] = {
        {Exited(1), "not posted: MSGFORM ended with exit status 1"},
        {Ending(ProgramRun::Ending::Signalled, 9), "not posted: MSGFORM was ended by signal 9 (Killed)"},
        {Ending(ProgramRun::Ending::TimedOut), "not posted: MSGFORM did not end within 120 seconds"},
    };
    const std::string bytes = FormatReminders({Record(Today, "a"), Record("01-01-2030", "b")});
    // All three cases share one journal. NotPosted is 1 each time, which shows that a failure
    // leaves no mark there that would keep the reminder from being tried again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        Write("REMIND.DAT", bytes);
        // The log of the case before would otherwise still be there, and a search could find an
        // old line.
        std::filesystem::remove("NORVX.LOG");
        runResult = c.run;
        const PassResult result = Run(true);
        EXPECT_EQ(result.Error, "");
        EXPECT_EQ(result.Posted, 0);
        EXPECT_EQ(result.NotPosted, 1);
        EXPECT_EQ(Read("REMIND.DAT"), bytes);
        EXPECT_NE(Read("NORVX.LOG").find((LogDateNow() + std::string(12, ' ')) + c.logged), std::string::npos)
            << Read("NORVX.LOG");
        EXPECT_FALSE(Exists(LetterFileName));
    }
}

// Asked to end (SIGTERM from systemd) during the second posting: the first
// is still dropped, the rest stays for the next pass.
TEST_F(PassTest, APassStoppedMidwayKeepsWhatItDidNotPost) {
    const ReminderRecord first = Record(Today, "first"), second = Record(Today, "second"),
                         third = Record(Today, "third");
    Write("REMIND.DAT", FormatReminders({first, second, third}));
    duringRun = [&] {
        // The posting is noted before the hook runs, so a size of 2 means that the second one is
        // under way. The first has already been answered with status 0.
        if (postings.size() == 2) runResult = Ending(ProgramRun::Ending::Interrupted);
    };
    const PassResult result = Run();
    EXPECT_TRUE(result.Stopped);
    EXPECT_EQ(result.Posted, 1);
    // Only the interrupted posting counts as not posted. The third was never begun, so it is in
    // neither count and never reached the runner.
    EXPECT_EQ(result.NotPosted, 1);
    EXPECT_EQ(postings.size(), 2u);
    EXPECT_EQ(Read("REMIND.DAT"), FormatReminders({second, third}));
}

// After missed nights the dated reminders of the window are due; monthly
// ones only for today.
TEST_F(PassTest, AWindowOfMissedNightsPostsTheirDatedReminders) {
    const std::vector<ReminderRecord> all = {
        Record("02-28-2026", "before the window"), Record("03-01-2026", "first day"),
        Record("03.03.2026", "dotted, missed"),    Record(Today, "today"),
        Record("03-06-2026", "tomorrow"),          Record("ALL-03-1996", "monthly, missed day"),
        Record("ALL-05-1996", "monthly today"),
    };
    Write("REMIND.DAT", FormatReminders(all));
    // Moves only the start of the window back, so it now runs from 03-01 to 03-05, both included.
    DayNumberOf("03-01-2026", window.FirstDay);
    const PassResult result = Run();
    // Three dated reminders from inside the window and the monthly one for the 5th. The monthly
    // one for the 3rd is left out although that day lies within the window.
    EXPECT_EQ(result.Posted, 4);
    // The monthly reminder posted today stays in the file; just the three dated ones go.
    EXPECT_EQ(Read("REMIND.DAT"), FormatReminders({all[0], all[4], all[5], all[6]}));
}

TEST_F(PassTest, MissingAndEmptyFiles) {
    PassResult result = Run();
    EXPECT_EQ(result.Posted, 0);
    EXPECT_EQ(result.Error, "");
    // A pass without a reminder file is no error and must not leave an empty file behind.
    EXPECT_FALSE(Exists("REMIND.DAT"));
    EXPECT_FALSE(Exists("REMIND.TMP"));

    Write("REMIND.DAT", "");
    result = Run();
    EXPECT_EQ(result.Posted, 0);
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(Read("REMIND.DAT"), "");
    EXPECT_TRUE(postings.empty());
}

TEST_F(PassTest, ARecordCutShortPostsTheWholeOnesAndLeavesTheFile) {
    // Two whole records are followed by only the first two of a record's four lines, as a write
    // that broke off would leave them.
    const std::string bytes =
        FormatReminders({Record(Today, "first"), Record("01-01-2000", "old")}) + Today + "\r\nENGLISH\r\n";
    Write("REMIND.DAT", bytes);
    const PassResult result = Run();
    EXPECT_EQ(result.Posted, 1);
    EXPECT_EQ(result.Error, "REMIND.DAT ends inside a record; it is left as it was");
    // The reminder that was posted stays in the file as well, because a rewrite could lose the
    // unfinished record. The journal is what keeps a later pass from posting it again.
    EXPECT_EQ(Read("REMIND.DAT"), bytes);
    EXPECT_FALSE(Exists("REMIND.TMP"));
}

// The poster holds no lock while MSGFORM runs (a save here would wait for
// it for ever), and drops its posted reminders from the file as it is then.
TEST_F(PassTest, SavesAndDeletionsDuringThePassSurviveIt) {
    const ReminderRecord due = Record(Today, "due"), kept = Record("01-01-2030", "kept"),
                         gone = Record("01-01-2031", "deleted by a caller"),
                         saved = Record(Today, "saved meanwhile");
    Write("REMIND.DAT", FormatReminders({kept, due, gone}));
    duringRun = [&] {
        // A failed ASSERT in here leaves only the lambda; the pass goes on and the checks below
        // still run.
        ASSERT_TRUE(SaveReminder(saved));
        ASSERT_EQ(DeleteReminders(std::vector<ReminderRecord>{gone}).Status, ReminderFileStatus::Ok);
    };
    // The reminder saved meanwhile is due today too, but it came after the pass had read its list,
    // so it waits for the next one.
    EXPECT_EQ(Run().Posted, 1);
    // Writing back the list read at the start would lose the saved reminder and bring the deleted
    // one back.
    EXPECT_EQ(Read("REMIND.DAT"), FormatReminders({kept, saved}));
}

// Identical records are one reminder: they share an identity.
TEST_F(PassTest, TwoIdenticalDueRecordsArePostedOnceAndDroppedBoth) {
    const ReminderRecord twice = Record(Today, "twice");
    Write("REMIND.DAT", FormatReminders({twice, Record("ALL-05-2000", "m"), twice}));
    // One posting for the pair and one for the monthly reminder between them. The drop then takes
    // out both copies, so none is left to be posted later.
    EXPECT_EQ(Run().Posted, 2);
    EXPECT_EQ(Read("REMIND.DAT"), FormatReminders({Record("ALL-05-2000", "m")}));
}

TEST_F(PassTest, FilesThatCannotBeWrittenEndThePassAndKeepTheFile) {
    const std::string bytes = FormatReminders({Record(Today, "a"), Record(Today, "b")});
    for (const char* blocked : {"NORVX.LOG", LetterFileName}) {
        SCOPED_TRACE(blocked);
        Write("REMIND.DAT", bytes);
        // A directory under the file's name makes opening it for writing fail, whatever rights the
        // user running the test has.
        std::filesystem::create_directory(blocked);
        postings.clear();
        const PassResult result = Run(true);
        EXPECT_EQ(result.Posted, 0);
        EXPECT_NE(result.Error.find(std::string(blocked) + " could not be written"), std::string::npos)
            << result.Error;
        // Both files are needed before the program is started: a pass that cannot write its log or
        // its letter posts nothing and drops nothing.
        EXPECT_TRUE(postings.empty());
        EXPECT_EQ(Read("REMIND.DAT"), bytes);
        // Cleared so that the next round is stopped by its own file and not by this one.
        std::filesystem::remove(blocked);
    }
}

TEST_F(PassTest, AFailedReplaceKeepsTheFileAndSaysSo) {
    const std::string bytes = FormatReminders({Record(Today, "a"), Record("01-01-2030", "b")});
    Write("REMIND.DAT", bytes);
    // Stands where the new version of the reminder file would be written, so only the rewrite at
    // the end fails.
    std::filesystem::create_directory("REMIND.TMP");
    const PassResult result = Run();
    // The posting came before the failed rewrite, so it counts although the pass also reports an
    // error.
    EXPECT_EQ(result.Posted, 1);
    EXPECT_NE(result.Error.find("REMIND.DAT could not be replaced"), std::string::npos) << result.Error;
    EXPECT_EQ(Read("REMIND.DAT"), bytes);
}

// No stale texts from the reminder before: a missing language is empty.
TEST_F(PassTest, AMissingLanguageStillGetsItsLetterPosted) {
    // The German reminder comes first so that its texts are loaded when the unknown language
    // follows. Any of them left in memory would show up in the second letter.
    Write("REMIND.DAT", FormatReminders({Record(Today, "a", "GERMAN"), Record(Today, "b", "NOSUCH")}));
    EXPECT_EQ(Run().Posted, 2);
    ASSERT_EQ(postings.size(), 2u);
    // The frame and the message are there, and the places filled from the language file are empty.
    EXPECT_EQ(postings[1].Letter,
              "NORVEX\r\n\r\n ________________________\r\n/\\                       \\\r\n\r\n"
              "  |                       |\r\n\r\n  |   ____________________|_\r\n"
              "   \\_/_____________________/\r\n\r\n                              -=-=-=-=-=-=-=-=-=-\r\n"
              "message b\r\n\r\n---\r\n* NORVEX *\r\n");
}


TEST(PostingIdentity, StableDayAndHashOfTheFourLines) {
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 64 bytes fill one SHA-256 block exactly, so the padding has to go into a second block. The
    // short text above fits into one together with its padding.
    EXPECT_EQ(Sha256Hex(std::string(64, 'a')).substr(0, 16), "ffe054fe7ae0cb6d");
    long day = 0;
    DayNumberOf("03-05-2026", day);
    const ReminderRecord r{"03-05-2026", "ENGLISH", "MSGFORM /LTR:reminder.out /MSG:MAIN /TO:ALL", "hi"};
    const std::string id = PostingIdentity(day, r);
    EXPECT_EQ(id.substr(0, 9), "20260305-");
    // Eight digits for the day, a hyphen and 16 hexadecimal digits make 25.
    EXPECT_EQ(id.size(), 25u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef", 9), std::string::npos);
    EXPECT_EQ(id, PostingIdentity(day, r));
    // Each line counts, and where one ends.
    ReminderRecord shifted = r;
    // Moves the "h" of the message to the end of the command. The four lines strung together would
    // read the same as before, so the identities can differ only if the hash also takes in where a
    // line ends.
    shifted.Command += "h";
    shifted.Message = "i";
    EXPECT_NE(PostingIdentity(day, shifted), id);
    // The day is only in the front part. The 16 digits behind the hyphen depend on the reminder
    // alone, so a monthly reminder keeps them from one month to the next.
    EXPECT_EQ(PostingIdentity(day + 1, r).substr(9), id.substr(9));
}

// Every occurrence is recorded as MSGFORM answers; a second pass the same
// day, or one after the rewrite failed, posts none of them again.
TEST_F(PassTest, TheJournalKeepsEveryOccurrenceFromBeingPostedTwice) {
    const ReminderRecord dated = Record(Today, "dated"), monthly = Record("ALL-05-1996", "monthly");
    Write("REMIND.DAT", FormatReminders({dated, monthly}));
    std::filesystem::create_directory("REMIND.TMP");  // the rewrite fails
    PassResult result = Run();
    EXPECT_EQ(result.Posted, 2);
    EXPECT_NE(result.Error.find("REMIND.DAT could not be replaced"), std::string::npos);
    ASSERT_EQ(postings.size(), 2u);
    long today = 0;
    DayNumberOf(Today, today);
    EXPECT_EQ(postings[0].Identity, PostingIdentity(today, dated));
    // One line for each posting, in the order of the runs, below a header line. The monthly
    // reminder is recorded as well, although it never leaves the reminder file.
    EXPECT_EQ(Read(JournalFileName), std::string(JournalHeader) + "\r\n" + postings[0].Identity +
                                         " POSTED 03-05-2026\r\n" + postings[1].Identity +
                                         " POSTED 03-05-2026\r\n");
    std::filesystem::remove("REMIND.TMP");
    // Starts with an empty journal and reads the file, so what the second pass knows can only have
    // come from the disk.
    journal = Journal();
    std::string problem;
    ASSERT_EQ(ReadJournal(journal, problem, true), JournalRead::Read) << problem;
    result = Run();
    EXPECT_EQ(result.Posted, 0);
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(postings.size(), 2u);
    // Nothing was posted this time, yet the dated reminder goes: its entry in the journal is
    // enough for the drop that failed before.
    EXPECT_EQ(Read("REMIND.DAT"), FormatReminders({monthly}));  // dropped by this rewrite
}

// A refusal for good is recorded with MSGFORM's reason and never tried
// again; a failure is tried again.
TEST_F(PassTest, RefusedForGoodIsRecordedOnceAFailureIsTriedAgain) {
    const ReminderRecord refused = Record(Today, "nobody"), failing = Record("ALL-05-1996", "busy");
    Write("REMIND.DAT", FormatReminders({refused, failing}));
    runResult = Exited(RefusedForGoodStatus);
    // Only the first line is meant for the journal and the log. The second, with its escape
    // sequence, must not break the journal's form of one line for each entry.
    errorHead = "msgform: no user \"NOBODY\" on this host\n\x1b[31m more\n";
    duringRun = [&] {
        // The first posting gets the refusal and the second the ordinary failure, so one pass
        // shows both.
        if (postings.size() == 2) runResult = Exited(1);
    };
    PassResult result = Run(true);
    EXPECT_EQ(result.Refused, 1);
    EXPECT_EQ(result.NotPosted, 1);
    long today = 0;
    DayNumberOf(Today, today);
    // A failure leaves its day behind in the result, here today, as the first day that still has
    // something to post.
    EXPECT_EQ(result.FirstNotPostedDay, today);
    EXPECT_NE(Read(JournalFileName).find(" REFUSED 03-05-2026 msgform: no user \"NOBODY\" on this host\r\n"),
              std::string::npos) << Read(JournalFileName);
    EXPECT_NE(Read("NORVX.LOG").find("refused for good, not tried again: msgform: no user"),
              std::string::npos);
    // Both stay in the file, the refused one too. What separates them from now on is the journal.
    EXPECT_EQ(Read("REMIND.DAT"), FormatReminders({refused, failing}));
    runResult = Exited(0);
    duringRun = [] {};
    result = Run();
    EXPECT_EQ(result.Posted, 1);
    ASSERT_EQ(postings.size(), 3u);
    // The third call of the runner is for the one that failed. The refused reminder is still due
    // by its date but is passed over.
    EXPECT_EQ(postings[2].Command, failing.Command);
}

// Nothing is posted that cannot be remembered.
TEST_F(PassTest, AJournalThatCannotBeWrittenStopsThePass) {
    Write("REMIND.DAT", FormatReminders({Record(Today, "a"), Record(Today, "b")}));
    std::filesystem::create_directory(JournalFileName);
    const PassResult result = Run();
    // The first reminder reaches the runner, and its result then cannot be recorded. The pass
    // stops there and does not start the second.
    EXPECT_EQ(postings.size(), 1u);
    EXPECT_NE(result.Error.find("NORVXMSG.JNL could not be written"), std::string::npos) << result.Error;
    EXPECT_EQ(Read("REMIND.DAT"), FormatReminders({Record(Today, "a"), Record(Today, "b")}));
}

TEST_F(PassTest, ReadingCompactingAndMendingTheJournal) {
    const std::string header = std::string(JournalHeader) + "\r\n";
    const std::string old = "20260101-0123456789abcdef POSTED 01-01-2026\r\n";
    const std::string kept = "20260203-0123456789abcdef REFUSED 02-03-2026 no such user\r\n";
    // The last line breaks off in the middle of an identity and has no line end, as after a write
    // that was cut short.
    Write(JournalFileName, header + "DONE 03-01-2026\r\n" + old + kept + "20260305-01234");
    std::string problem;
    ASSERT_EQ(ReadJournal(journal, problem, true), JournalRead::Read) << problem;
    EXPECT_EQ(Read(JournalFileName), header + "DONE 03-01-2026\r\n" + old + kept);  // torn end cut
    EXPECT_TRUE(journal.HasDone);
    EXPECT_EQ(DateOfDay(journal.Done), "03-01-2026");
    ASSERT_EQ(journal.Entries.size(), 2u);
    EXPECT_EQ(journal.Entries[1].Reason, "no such user");
    long today = 0;
    DayNumberOf(Today, today);
    Write("victim", "precious");
    // The temporary name is already taken by a link to another file. Compacting must replace the
    // link and not write through it, which the check on "victim" below proves.
    ASSERT_EQ(symlink("victim", JournalTempName), 0);
    ASSERT_TRUE(CompactJournal(journal, today));
    // Seen from 03-05, the entry of 01-01 is 63 days old and goes, while that of 02-03 is 30 days
    // old and stays. The DONE line is kept too.
    EXPECT_EQ(Read(JournalFileName), header + "DONE 03-01-2026\r\n" + kept);  // 31 days and today
    EXPECT_EQ(Read("victim"), "precious");

    // In order: a foreign first line, an identity whose day differs from the date behind it, a
    // month 13, an empty line, and an identity in capital letters. Each is reported with its line
    // number and, where there is one, its text.
    const struct {
        const char *bytes, *problem;
    } damaged[] = {
        {"#!/bin/sh\r\n", "NORVXMSG.JNL line 1 is not the journal's first line: #!/bin/sh"},
        {"NORVXMSG JOURNAL 1\r\n20260305-0123456789abcdef POSTED 03-06-2026\r\n",
         "NORVXMSG.JNL line 2 is not a journal line: 20260305-0123456789abcdef POSTED 03-06-2026"},
        {"NORVXMSG JOURNAL 1\r\nDONE 13-01-2026\r\n", "NORVXMSG.JNL line 2 is not a journal line: DONE 13-01-2026"},
        {"NORVXMSG JOURNAL 1\r\n\r\n", "NORVXMSG.JNL line 2 is not a journal line: no reason given"},
        {"NORVXMSG JOURNAL 1\r\n20260305-0123456789ABCDEF POSTED 03-05-2026\r\n",
         "NORVXMSG.JNL line 2 is not a journal line: 20260305-0123456789ABCDEF POSTED 03-05-2026"},
    };
    for (const auto& c : damaged) {
        Write(JournalFileName, c.bytes);
        // Unlike the torn end above, a whole line that is wrong is not mended: the journal is
        // reported as damaged.
        EXPECT_EQ(ReadJournal(journal, problem, true), JournalRead::Damaged) << c.bytes;
        EXPECT_EQ(problem, c.problem);
    }
    std::filesystem::remove(JournalFileName);
    ASSERT_EQ(symlink("victim", JournalFileName), 0);
    // A link in place of the journal is not followed, even though it leads to a readable file. The
    // text below is the system's message for ELOOP.
    EXPECT_EQ(ReadJournal(journal, problem, true), JournalRead::Failed);
    EXPECT_EQ(problem, "NORVXMSG.JNL could not be read: Too many levels of symbolic links");
    EXPECT_EQ(Read("victim"), "precious");
    std::filesystem::remove(JournalFileName);
    std::filesystem::create_directory(JournalFileName);
    EXPECT_EQ(ReadJournal(journal, problem, false), JournalRead::Failed);
    EXPECT_EQ(problem, "NORVXMSG.JNL could not be read: not a plain file");
    // Appending meets the same directory and hands back the system's error number, so the caller
    // can tell that nothing was recorded.
    EXPECT_EQ(AppendJournal(journal, {"x", JournalMark::Posted, today, ""}).error, EISDIR);
}
