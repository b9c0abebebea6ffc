// REMIND.DAT in a scratch directory: reading, appending, the per-record
// rewrite and deletions applied to the file as it is at the end.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "reminders/posting_command.h"
#include "reminders/remind_file.h"
#include "platform/gcc_warnings.h"

namespace {

// Gives each test an empty directory of its own and makes it the working directory, because the
// reminder functions are called without a path and use REMIND.DAT there. The working directory
// belongs to the whole process, so these tests cannot share a process with others running at the
// same time; forked children inherit it.
class RemindFileTest : public ::testing::Test {
protected:
    std::filesystem::path dir, previous;

    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/norvx-remind-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // Taken before the change of directory, since afterwards the old path could no longer be
        // asked for.
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        // The process has to leave the directory before it is removed; otherwise its working
        // directory would be gone and current_path would fail in the next SetUp.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
    }

    // Replaces the whole file. The temporary stream is closed at the end of the statement, so the
    // bytes are in the file before the next call reads it.
    static void Write(const std::string& bytes) {
        std::ofstream("REMIND.DAT", std::ios::binary) << bytes;
    }
    // A missing file gives an empty string just like an empty one, so tests that care about the
    // difference check for existence as well.
    static std::string Read() {
        std::ifstream in("REMIND.DAT", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

// The tag goes into both recipient and message. Different tags give different records, and the
// same tag gives a record equal in all four lines, which the deletion tests rely on.
ReminderRecord Record(const std::string& tag) {
    return {"03-05-2026", "ENGLISH", PostingCommand("BASE", tag), "message " + tag};
}

std::string Bytes(const std::vector<ReminderRecord>& records) { return FormatReminders(records); }

}  // namespace

TEST_F(RemindFileTest, MissingEmptyAndCutShort) {
    std::vector<ReminderRecord> records;
    EXPECT_EQ(ReadReminderFile(records).Status, ReminderFileStatus::Missing);
    Write("");
    EXPECT_EQ(ReadReminderFile(records).Status, ReminderFileStatus::Ok);
    EXPECT_TRUE(records.empty());
    // Five lines make one whole record and a stray fifth line.
    Write("a\r\nb\r\nc\r\nd\r\ne\r\n");
    EXPECT_EQ(ReadReminderFile(records).Status, ReminderFileStatus::CutShort);
    // The whole records before the cut, which the poster still posts.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Message, "d");
    // The filter keeps nothing, so a rewrite that went ahead would empty the file. The file must
    // be left as it is, which the last check of this test confirms.
    EXPECT_EQ(RewriteReminderFile([](const ReminderRecord&) { return false; }).Status,
              ReminderFileStatus::CutShort);
    // The record asked for is whole and present, yet the deletion is refused because of the cut
    // behind it.
    EXPECT_EQ(DeleteReminders(std::vector<ReminderRecord>{{"a", "b", "c", "d"}}).Status,
              ReminderFileStatus::CutShort);
    EXPECT_EQ(Read(), "a\r\nb\r\nc\r\nd\r\ne\r\n");
}

TEST_F(RemindFileTest, RecordsReadBackAsWritten) {
    // Leading blanks, commas and quotes where the door never writes them are
    // still copied through unchanged; the last line may lack its end.
    Write(" 01-05-1996\r\n\"ENG,LISH\"\r\nMSGFORM /TO:A, B\r\n  sixty-one  \r\nx\ny\r\nz\r\nw");
    std::vector<ReminderRecord> records;
    ASSERT_EQ(ReadReminderFile(records).Status, ReminderFileStatus::Ok);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Date, " 01-05-1996");
    EXPECT_EQ(records[0].Language, "\"ENG,LISH\"");
    EXPECT_EQ(records[0].Message, "  sixty-one  ");
    EXPECT_EQ(records[1].Message, "w");
}

TEST_F(RemindFileTest, AppendCreatesAndAddsAtTheEnd) {
    EXPECT_TRUE(EnsureReminderFile());
    EXPECT_EQ(Read(), "");
    EXPECT_TRUE(SaveReminder(Record("A")));
    EXPECT_TRUE(SaveReminder(Record("B")));
    EXPECT_EQ(Read(), Bytes({Record("A"), Record("B")}));
    // On a file that already holds records the call changes nothing.
    EXPECT_TRUE(EnsureReminderFile());
    EXPECT_EQ(Read(), Bytes({Record("A"), Record("B")}));
}

TEST_F(RemindFileTest, AppendEndsALastLineLeftWithoutItsEnd) {
    // Taking off two bytes removes the final CR LF, and the save has to put it back before its own
    // first line. Otherwise the old message and the new date would become one line.
    Write(Bytes({Record("A")}).substr(0, Bytes({Record("A")}).size() - 2));
    EXPECT_TRUE(SaveReminder(Record("B")));
    EXPECT_EQ(Read(), Bytes({Record("A"), Record("B")}));
    Write(Bytes({Record("A")}).substr(0, Bytes({Record("A")}).size() - 1));  // a lone CR
    EXPECT_TRUE(SaveReminder(Record("B")));
    std::vector<ReminderRecord> records;
    ASSERT_EQ(ReadReminderFile(records).Status, ReminderFileStatus::Ok);
    EXPECT_EQ(records.size(), 2u);
}

TEST_F(RemindFileTest, RewriteKeepsOrderAndTouchesNothingWhenAllAreKept) {
    Write(Bytes({Record("A"), Record("B"), Record("C")}));
    // A replacement through REMIND.TMP would put a new file with another inode under the name. An
    // unchanged inode therefore shows that the file was not replaced.
    struct stat before;
    ASSERT_EQ(stat("REMIND.DAT", &before), 0);
    EXPECT_EQ(RewriteReminderFile([](const ReminderRecord&) { return true; }).Status,
              ReminderFileStatus::Ok);
    struct stat after;
    ASSERT_EQ(stat("REMIND.DAT", &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_FALSE(std::filesystem::exists("REMIND.TMP"));

    // The filter returns true for a record to keep.
    EXPECT_EQ(RewriteReminderFile([](const ReminderRecord& r) { return r.Message != "message B"; })
                  .Status,
              ReminderFileStatus::Ok);
    EXPECT_EQ(Read(), Bytes({Record("A"), Record("C")}));
    // When nothing is kept the file stays in place with no bytes, rather than being deleted.
    EXPECT_EQ(RewriteReminderFile([](const ReminderRecord&) { return false; }).Status,
              ReminderFileStatus::Ok);
    EXPECT_TRUE(std::filesystem::exists("REMIND.DAT"));
    EXPECT_EQ(Read(), "");
}

TEST_F(RemindFileTest, DeletionsApplyToTheFileAsItIsNow) {
    Write(Bytes({Record("A"), Record("B"), Record("A"), Record("C")}));
    // Saved by another node while the caller decided.
    ASSERT_TRUE(SaveReminder(Record("D")));
    // A record that matches nothing, such as "gone", is no error and does not hold up the other
    // deletions.
    EXPECT_EQ(DeleteReminders(std::vector<ReminderRecord>{Record("A"), Record("C"), Record("gone")}).Status,
              ReminderFileStatus::Ok);
    // One copy per deletion: the second identical A stays.
    EXPECT_EQ(Read(), Bytes({Record("B"), Record("A"), Record("D")}));
    // With no file there is nothing to delete. That counts as success and must not create the
    // file.
    std::filesystem::remove("REMIND.DAT");
    EXPECT_EQ(DeleteReminders(std::vector<ReminderRecord>{Record("B")}).Status, ReminderFileStatus::Ok);
    EXPECT_FALSE(std::filesystem::exists("REMIND.DAT"));
}

TEST_F(RemindFileTest, AFailedReplaceKeepsTheOldFile) {
    // A disk that fills while REMIND.TMP is written, made by a file-size
    // limit, which holds for root as well; the child alone carries it.
    std::vector<ReminderRecord> records;
NORVX_RESTRICT_FALSE_POSITIVE_BEGIN
    for (int i = 0; i < 20; ++i) records.push_back(Record("R" + std::to_string(i)));
NORVX_RESTRICT_FALSE_POSITIVE_END
    const std::string before = Bytes(records);
    // Written before the fork, while no limit applies yet.
    Write(before);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The default action of SIGXFSZ ends the process. Once it is ignored, a write past the
        // limit fails with EFBIG instead, and the code under test can report it.
        signal(SIGXFSZ, SIG_IGN);
        // The 19 records left after the deletion cannot fit in 100 bytes: their date and language
        // lines alone take 19 x 21 = 399.
        const rlimit limit{100, 100};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
        const ReminderFileResult result = DeleteReminders(std::vector<ReminderRecord>{Record("R0")});
        // _exit ends the child without running the fixture's TearDown or the test runner's exit
        // work, which belong to the parent. Code 2 means that the limit could not be set, 1 that
        // the result was wrong.
        _exit(result.Status == ReminderFileStatus::Failed && result.File.error == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the replace was not reported as failed";
    EXPECT_EQ(Read(), before);
    EXPECT_FALSE(std::filesystem::exists("REMIND.TMP"));
}

TEST_F(RemindFileTest, ReplaceFailureOnADirectoryInTheWay) {
    Write(Bytes({Record("A"), Record("B")}));
    std::filesystem::create_directory("REMIND.TMP");
    // An entry inside keeps the directory from being removed as an empty one, so REMIND.TMP really
    // stays in the way.
    std::filesystem::create_directory("REMIND.TMP/x");
    const ReminderFileResult result = DeleteReminders(std::vector<ReminderRecord>{Record("A")});
    EXPECT_EQ(result.Status, ReminderFileStatus::Failed);
    EXPECT_EQ(result.File.error, EISDIR);
    EXPECT_EQ(Read(), Bytes({Record("A"), Record("B")}));
}

TEST_F(RemindFileTest, ConcurrentAppendsAndDeletionsLoseNothing) {
    constexpr int Writers = 4, PerWriter = 100, Rounds = 100;
    std::vector<ReminderRecord> seed;
    // The seeds all differ, so each deletion below takes out exactly one record and after the last
    // round none is left.
    for (int i = 0; i < Rounds; ++i) seed.push_back(Record("seed" + std::to_string(i)));
    Write(Bytes(seed));
    std::vector<pid_t> children;
    for (int w = 0; w < Writers; ++w) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each message carries the writer and a running number, from which the end of the test
            // checks both loss and order.
            for (int i = 0; i < PerWriter; ++i)
                if (!SaveReminder(Record("w" + std::to_string(w) + "-" + std::to_string(i))))
                    _exit(1);
            _exit(0);
        }
        children.push_back(pid);
    }
    // Meanwhile one review after another deletes a seed record it read
    // before the lock was taken again.
    for (int i = 0; i < Rounds; ++i) {
        // A reading taken while others append has to be Ok; CutShort here would mean that a
        // half-written record was seen.
        std::vector<ReminderRecord> snapshot;
        ASSERT_EQ(ReadReminderFile(snapshot).Status, ReminderFileStatus::Ok);
        // The deletion rewrites the file while the writers append. A save that landed between its
        // reading and its replacing would vanish and lower the final count.
        const ReminderFileResult deleted = DeleteReminders(std::vector<ReminderRecord>{seed[i]});
        ASSERT_EQ(deleted.Status, ReminderFileStatus::Ok) << deleted.File.error;
    }
    for (const pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<ReminderRecord> records;
    ASSERT_EQ(ReadReminderFile(records).Status, ReminderFileStatus::Ok);
    // All 100 seeds are deleted, so exactly 4 x 100 = 400 saved records remain.
    EXPECT_EQ(records.size(), static_cast<size_t>(Writers * PerWriter));
    for (int w = 0; w < Writers; ++w) {
        // The counter moves on only when the expected message comes up, so a lost or swapped
        // record stops it. If number 1 came before number 0, it would end at 1 instead of 100.
        int next = 0;  // each writer's records in its own order
        for (const ReminderRecord& r : records)
            if (r.Message == Record("w" + std::to_string(w) + "-" + std::to_string(next)).Message)
                ++next;
        EXPECT_EQ(next, PerWriter) << "writer " << w;
    }
}

// A hand edit or a DOS program leaves an end-of-file mark or empty lines
// at the end: reading ignores them, and a save replaces them, so it is not
// swallowed by them (nor is every later one).
TEST_F(RemindFileTest, ASaveLandsRightAfterTheLastRecord) {
    const std::string a = Bytes({Record("A")});
    const std::string a_open = a.substr(0, a.size() - 2);  // last line without its end
    // The tails mix end-of-file marks, empty lines and lone CRs in different orders. One of them
    // has five line ends, more than a whole record has lines, so counting lines alone would take
    // it for another record.
    for (const std::string& tail :
         {std::string("\x1A"), std::string("\r\n"), std::string("\r\n\r\n\x1A"),
          std::string("\n\n"), std::string("\x1A\r\n\x1A"), std::string("\r\n\r\n\r\n\r\n\r\n"),
          std::string("\x1A\x1A\r"), std::string("\r\n\r\x1A")}) {
        // PrintToString writes the control characters as escapes, so the failing tail can be read
        // in the output.
        SCOPED_TRACE(::testing::PrintToString(tail));
        Write(a + tail);
        std::vector<ReminderRecord> records;
        EXPECT_EQ(ReadReminderFile(records).Status, ReminderFileStatus::Ok);
        EXPECT_EQ(records.size(), 1u);
        ASSERT_TRUE(SaveReminder(Record("B")));
        // The second save shows that the first one left a proper end behind it.
        ASSERT_TRUE(SaveReminder(Record("C")));
        EXPECT_EQ(Read(), Bytes({Record("A"), Record("B"), Record("C")}));
    }
    // Here the mark follows the message directly, so the save has to drop it and also supply the
    // missing line end.
    Write(a_open + "\x1A");
    ASSERT_TRUE(SaveReminder(Record("B")));
    EXPECT_EQ(Read(), Bytes({Record("A"), Record("B")}));
}

// A message of blanks only is a line of its own, not an empty line.
TEST_F(RemindFileTest, BlankMessagesAreNoEmptyLines) {
    ReminderRecord blanks = Record("A");
    blanks.Message = "   ";
    Write(Bytes({blanks}));
    ASSERT_TRUE(SaveReminder(Record("B")));
    EXPECT_EQ(Read(), Bytes({blanks, Record("B")}));
}

TEST_F(RemindFileTest, ASaveIntoAFileCutInsideARecordIsRefused) {
    // One whole record is followed by only two lines of the next. Appending would make the date of
    // the new record the third line of the broken one and shift everything after it.
    const std::string cut = Bytes({Record("A")}) + "05-05-2026\r\nENGLISH\r\n";
    Write(cut);
    EXPECT_EQ(SaveReminder(Record("B")).error, EBADMSG);
    EXPECT_EQ(Read(), cut);
}

// Records identical in all four lines are one key; any difference, even
// where a joined text would hide it, is another.
TEST(ReminderKeys, EqualOnlyForEqualRecords) {
    const ReminderRecord a{"01-01-2026", "ENGLISH", "MSGFORM /TO:A", "hello"};
    // The key is taken from a copy, so it has to depend on the contents and not on the object.
    EXPECT_EQ(KeyOf(a).Hash, KeyOf(ReminderRecord(a)).Hash);
    // In the second row the M moves from the command to the language. The four texts joined are
    // the same as before, so the key has to take in where each line ends.
    const ReminderRecord differs[] = {
        {"01-01-2026", "ENGLISH", "MSGFORM /TO:A", "hellp"},
        {"01-01-2026", "ENGLISHM", "SGFORM /TO:A", "hello"},  // same bytes joined
        {"01-01-2026", "ENGLISH", "MSGFORM /TO:A", "hello "},
        {"", "", "", ""},
    };
    for (const ReminderRecord& d : differs) EXPECT_NE(KeyOf(a).Hash, KeyOf(d).Hash) << d.Message;
}

// A file far bigger than the memory the process may have is still read,
// rewritten and saved to: no more than a record of it is held.
TEST_F(RemindFileTest, BigFilesUnderAMemoryLimit) {
    constexpr int Records = 400000;  // about 40 MB
    {
        // The inner block closes the stream before the fork, so the file is complete and the child
        // inherits no unwritten buffer.
        std::ofstream out("REMIND.DAT", std::ios::binary);
        std::string chunk;
        for (int i = 0; i < Records; ++i) {
NORVX_RESTRICT_FALSE_POSITIVE_BEGIN
            chunk += Bytes({Record("R" + std::to_string(i))});
NORVX_RESTRICT_FALSE_POSITIVE_END
            if (chunk.size() > (1 << 20)) {
                out << chunk;
                chunk.clear();
            }
        }
        out << chunk;
    }
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // What the process has mapped now, and 16 MB more.
        std::ifstream statm("/proc/self/statm");
        long pages = 0;
        statm >> pages;
        // RLIMIT_AS counts what is already mapped, so the cap is that size plus 16 MB. A copy of
        // the whole file of about 40 MB does not fit into that.
        const rlim_t cap = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (16 << 20);
        const rlimit limit{cap, cap};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
        ReminderSnapshot snapshot;
        // Each step in the child has its own exit code from 2 to 6, so the status the parent
        // prints tells which one failed.
        if (OpenReminderSnapshot(snapshot).Status != ReminderFileStatus::Ok) _exit(3);
        ReminderRecord record;
        int seen = 0;
        while (NextReminder(snapshot, record)) ++seen;
        // The loop ends on any false, so the count and the snapshot's Result are both needed to
        // tell a full reading from one that broke off.
        if (seen != Records || !snapshot.Result) _exit(4);
        // One record near the start and the very last one, so the deletion has to go through the
        // whole file.
        if (DeleteReminders(std::vector<ReminderRecord>{Record("R7"), Record("R399999")}).Status != ReminderFileStatus::Ok)
            _exit(5);
        if (!SaveReminder(Record("new"))) _exit(6);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::vector<ReminderRecord> records;
    ASSERT_EQ(ReadReminderFile(records).Status, ReminderFileStatus::Ok);
    // 400000 records less 2 deleted and plus 1 saved make 399999.
    ASSERT_EQ(records.size(), size_t(Records - 1));
    // With R7 gone each later record moves up by one: R8 stands at index 7 and R399998 at index
    // 399997, right before the new one.
    EXPECT_EQ(records[7].Message, "message R8");
    EXPECT_EQ(records[Records - 3].Message, "message R399998");
    EXPECT_EQ(records.back().Message, "message new");
}


// What stands where REMIND.DAT or its lock should be says its own cause,
// through the door's earlier form too; nothing hangs on a FIFO.
TEST_F(RemindFileTest, WhatIsInTheWayIsNamedByItsCause) {
    struct Case {
        const char* what;
        const char* name;
        // The causes differ for a directory in place of the file because Linux lets a directory be
        // opened for reading, while opening it for writing fails with EISDIR.
        int readCause, saveCause;
    };
    const Case cases[] = {
        {"a directory for the file", "REMIND.DAT", EINVAL, EISDIR},
        {"a FIFO for the file", "REMIND.DAT", EINVAL, EINVAL},
        {"a link for the file", "REMIND.DAT", ELOOP, ELOOP},
        {"a directory for the lock", "REMIND.LCK", EISDIR, EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the row before left, whatever its kind; a link is removed itself and not
        // followed.
        std::filesystem::remove_all("REMIND.DAT");
        std::filesystem::remove_all("REMIND.LCK");
        // With a good file in place, the lock is the only thing that can make this row fail.
        if (std::string(c.name) == "REMIND.LCK") Write(Bytes({Record("A")}));
        // The words in the label decide what is created, so rewording a label changes the test.
        // The link points to a name that does not exist; if it were followed, reading would see a
        // missing file instead of ELOOP.
        if (std::string(c.what).find("directory") != std::string::npos)
            std::filesystem::create_directory(c.name);
        else if (std::string(c.what).find("FIFO") != std::string::npos)
            ASSERT_EQ(mkfifo(c.name, 0666), 0);
        else
            std::filesystem::create_symlink("elsewhere", c.name);

        std::vector<ReminderRecord> records;
        const ReminderFileResult read = ReadReminderFile(records);
        EXPECT_EQ(read.Status, ReminderFileStatus::Failed);
        EXPECT_EQ(read.File.error, c.readCause);
        EXPECT_EQ(SaveReminder(Record("B")).error, c.saveCause);
        ReminderSnapshot snapshot;
        // The snapshot has to fail with the same cause as the full reading, so callers of either
        // one can report it alike.
        const ReminderFileResult opened = OpenReminderSnapshot(snapshot);
        EXPECT_EQ(opened.Status, ReminderFileStatus::Failed);
        EXPECT_EQ(opened.File.error, c.readCause);
    }
}
