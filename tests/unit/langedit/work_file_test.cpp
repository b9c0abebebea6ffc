/*
 * Checks the work file that holds a session's entries as records of fixed size. CreateWorkFile has
 * to come first: the reads, the writes and RemoveWorkFile take no path and act on the one file it
 * holds for the process. Results carry an errno value or a code of their own, with 0 for success.
 * The later tests cover whose file may be removed, and run child processes to see that it is gone
 * however the session ends.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../language/language_fixture.h"
#include "langedit/work_file.h"

namespace {

class WorkFile : public ScratchDir {
protected:
    // The held file outlives the test object, so it is let go here, before the scratch directory
    // is cleared, even when a test has stopped early.
    void TearDown() override {
        RemoveWorkFile();
        ScratchDir::TearDown();
    }
};

// The length is stored in a signed byte, so it may be at most 127.
EntryRecord Entry(const std::string& text, int maxLength) {
    EntryRecord entry{};
    SetEntryText(entry, text);
    entry.MaxLength = static_cast<int8_t>(maxLength);
    return entry;
}

TEST_F(WorkFile, RecordsRewrittenInPlace) {
    ASSERT_EQ(CreateWorkFile(Path("lng.ind")).error, 0);
    std::vector<EntryRecord> entries;
    for (int i = 0; i < 20; ++i) entries.push_back(Entry("text " + std::to_string(i), 30));
    ASSERT_EQ(WriteWorkFile(entries).error, 0);
    EXPECT_EQ(CountWorkRecords(), 20);
    EXPECT_EQ(Read("lng.ind").size(), 20u * EntryRecordSize);

    // Replaces records 13 and 14 only. The read from 12 asks for 13 records but gets the 8 from 12
    // to 19, with 15 unchanged behind the new ones.
    ASSERT_EQ(WriteWorkRecords(13, {Entry("thirteen", 30), Entry("", 30)}).error, 0);
    std::vector<EntryRecord> page;
    ASSERT_TRUE(ReadWorkRecords(12, 13, page));
    ASSERT_EQ(page.size(), 8u);   // the end of the file comes first
    EXPECT_EQ(EntryText(page[0]), "text 12");
    EXPECT_EQ(EntryText(page[1]), "thirteen");
    EXPECT_EQ(EntryText(page[2]), "");
    EXPECT_EQ(EntryText(page[3]), "text 15");
    EXPECT_EQ(CountWorkRecords(), 20);

    RemoveWorkFile();
    EXPECT_FALSE(std::filesystem::exists(Path("lng.ind")));
}

TEST_F(WorkFile, NoneHeldOrTorn) {
    std::vector<EntryRecord> page;
    EXPECT_EQ(ReadWorkRecords(0, 13, page).error, EBADF);
    EXPECT_EQ(CountWorkRecords(), -1);
    EXPECT_NE(WriteWorkRecords(0, {Entry("x", 5)}).error, 0);

    ASSERT_EQ(CreateWorkFile(Path("lng.ind")).error, 0);
    // One whole record and 100 bytes of a second. Reading a page and counting pass over the torn
    // part, while reading the whole file reports it.
    Write("lng.ind", std::string(258 + 100, 'x'));
    ASSERT_TRUE(ReadWorkRecords(0, 13, page));
    EXPECT_EQ(page.size(), 1u);
    EXPECT_EQ(CountWorkRecords(), 1);
    EXPECT_EQ(ReadWorkFile(page).error, EBADMSG);  // the file ends inside a record
}

// The lock of flock belongs to the open file, so a second open in this same process stands in for
// another session. After the refusal nothing is held, and RemoveWorkFile must leave the other file
// alone.
TEST_F(WorkFile, AnotherSessionsWorkFileIsRefusedAndLeftAlone) {
    Write("lng.ind", "the other session's");
    const int other = open(Path("lng.ind").c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    EXPECT_EQ(CreateWorkFile(Path("lng.ind")).error, WorkFileInUse);
    RemoveWorkFile();
    EXPECT_EQ(Read("lng.ind"), "the other session's");
    ASSERT_EQ(flock(other, LOCK_UN), 0);

    // Once that session has ended its file is a left-over: removed, not
    // reused, and a fresh one made.
    ASSERT_EQ(CreateWorkFile(Path("lng.ind")).error, 0);
    EXPECT_EQ(Read("lng.ind"), "");
    // The descriptor still reaches the old file: no links left shows that its name was removed,
    // and the size of 19 that its text was not cut off.
    struct stat leftOver {};
    ASSERT_EQ(fstat(other, &leftOver), 0);
    EXPECT_EQ(leftOver.st_nlink, 0u);
    EXPECT_EQ(leftOver.st_size, 19);
    close(other);
}

// The refusal is ELOOP, and no file is held afterwards, so the write fails with EBADF instead of
// reaching the link's target.
TEST_F(WorkFile, PlantedLinkIsNeverFollowed) {
    Write("victim", "precious");
    ASSERT_EQ(symlink(Path("victim").c_str(), Path("lng.ind").c_str()), 0);
    EXPECT_EQ(CreateWorkFile(Path("lng.ind")).error, ELOOP);
    EXPECT_EQ(WriteWorkFile({Entry("x", 5)}).error, EBADF);
    EXPECT_EQ(Read("victim"), "precious");
    EXPECT_TRUE(std::filesystem::is_symlink(Path("lng.ind")));
}

// The name alone does not decide: the file now under it is not the one created here, so it stays.
TEST_F(WorkFile, RemovalSparesAFileThatTookItsName) {
    ASSERT_EQ(CreateWorkFile(Path("lng.ind")).error, 0);
    std::filesystem::remove(Path("lng.ind"));
    Write("lng.ind", "someone else's");
    RemoveWorkFile();
    EXPECT_EQ(Read("lng.ind"), "someone else's");
}

// Every way out of a session removes its work file.
TEST_F(WorkFile, GoneOnEveryWayOut) {
    const int endings[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGABRT, 0};
    for (int sig : endings) {
        SCOPED_TRACE(sig);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child leaves by _exit on failure, as a failed assertion would only return and
            // let it run on as a second test program.
            if (!CreateWorkFile(Path("lng.ind"))) _exit(3);
            if (sig) raise(sig);
            std::exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Cleaning up must not hide the cause: the parent still sees the child ended by the signal
        // itself.
        if (sig) EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig);
        else EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_FALSE(std::filesystem::exists(Path("lng.ind")));
    }
}

// A hang-up that the program outlives (started under nohup) leaves the
// session its work file until the end.
TEST_F(WorkFile, KeptThroughASignalThatDoesNotEndTheProgram) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Installed before the work file is created, so the signal already has a handler that
        // returns when CreateWorkFile runs.
        struct sigaction goOn {};
        goOn.sa_handler = [](int) {};
        sigaction(SIGHUP, &goOn, nullptr);
        if (!CreateWorkFile(Path("lng.ind"))) _exit(3);
        raise(SIGHUP);
        if (access(Path("lng.ind").c_str(), F_OK) != 0) _exit(4);
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(std::filesystem::exists(Path("lng.ind")));
}

}  // namespace
