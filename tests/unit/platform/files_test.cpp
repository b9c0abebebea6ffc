/*
 * Runs the file helpers against real files, links and FIFOs in a scratch directory that the
 * fixture makes before each test and removes after it. A test sets up directory entries with plain
 * system calls or the fixture's helpers, calls the function under test, then checks both the
 * returned result and what is on disk. A result works as a bool and also carries an errno value in
 * `error`, so tests can tell one cause from another. Umask and environment belong to the whole
 * process, so tests that change them have to put them back. Tests that need to give a directory
 * another owner or group skip themselves unless run as root.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "platform/files.h"

namespace {

// The request holds a pointer to the contents. That is enough even when a caller passes a literal,
// because the temporary string lives until the calling expression ends. `temp` is a bare name,
// which ends up beside the target.
FileResult Replace(const std::string& path, const std::string& temp, const std::string& contents) {
    return ReplaceFile({path, temp, &contents});
}

class Files : public ::testing::Test {
protected:
    // Absolute and without a trailing slash, so tests add "/" themselves.
    std::string root;

    void SetUp() override {
        // mkdtemp overwrites the X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/norvx-files-XXXXXX";
        root = mkdtemp(tmpl);
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + root + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // The environment outlives the fixture: a mapping left set would change how a later test
        // resolves C: or Q: paths.
        unsetenv("NORVX_DRIVE_C");
        unsetenv("NORVX_DRIVE_Q");
    }
    // Takes a path relative to root, whose directory must exist. The temporary stream closes at
    // the end of the statement, so the bytes can be read back on the next line.
    void Write(const std::string& rel, const std::string& bytes) {
        std::ofstream(root + "/" + rel, std::ios::binary) << bytes;
    }
    // Makes one level only, so parents come first. A failed ASSERT here leaves just this helper;
    // the test itself runs on.
    void MakeDir(const std::string& rel) { ASSERT_EQ(mkdir((root + "/" + rel).c_str(), 0755), 0); }
    // Unlike Write and MakeDir, this takes a full path. It uses EXPECT because gtest's ASSERT
    // cannot return from a function that has a value to give.
    std::string Read(const std::string& path) {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
        return bytes;
    }
};

TEST_F(Files, ComponentsMatchBlindToCase) {
    MakeDir("Pcb");
    MakeDir("Pcb/Main");
    Write("Pcb/Main/door.sys", "x");
    EXPECT_EQ(ResolvePath(root + "/PCB/MAIN/DOOR.SYS"), root + "/Pcb/Main/door.sys");
    // Backslashes separate components too, and the result comes back with forward slashes.
    EXPECT_EQ(ResolvePath(root + "\\PCB\\main\\Door.Sys"), root + "/Pcb/Main/door.sys");
}

TEST_F(Files, TheNameAsGivenWinsWhenItExists) {
    Write("REMIND.DAT", "upper");
    Write("remind.dat", "lower");
    EXPECT_EQ(ResolvePath(root + "/REMIND.DAT"), root + "/REMIND.DAT");
    // An exact hit beats byte order: REMIND.DAT sorts lower, yet remind.dat is returned when asked
    // for by that name.
    EXPECT_EQ(ResolvePath(root + "/remind.dat"), root + "/remind.dat");
}

// The least in byte order, every time: the upper-case spelling when it is there.
TEST_F(Files, OfSeveralSpellingsTheSameOneIsTaken) {
    MakeDir("Pcb");
    MakeDir("PCB");
    Write("PCB/Reminder.Out", "mixed");
    Write("PCB/reminder.oUT", "other");
    // "pcb" matches neither directory exactly, so PCB wins over Pcb, as 'C' (0x43) sorts before
    // 'c' (0x63). Within it 'R' likewise beats 'r'; once REMINDER.OUT exists, its 'E' beats the
    // 'e' of Reminder.Out.
    EXPECT_EQ(ResolvePath(root + "/pcb/REMINDER.out"), root + "/PCB/Reminder.Out");
    Write("PCB/REMINDER.OUT", "upper");
    EXPECT_EQ(ResolvePath(root + "/pcb/reminder.out"), root + "/PCB/REMINDER.OUT");
}

TEST_F(Files, NewNameComesBackAsGivenUnderTheMatchedDirectory) {
    MakeDir("data");
    EXPECT_EQ(ResolvePath(root + "\\DATA\\NEW.TXT"), root + "/data/NEW.TXT");
    // From the first component without a match on, the rest stays as written.
    EXPECT_EQ(ResolvePath(root + "/NoSuchDir/Sub/File"), root + "/NoSuchDir/Sub/File");
}

TEST_F(Files, DrivePrefixMapsOrIsDropped) {
    MakeDir("cdrive");
    MakeDir("cdrive/pcb");
    Write("cdrive/pcb/pcboard.sys", "p");
    // The mapping ends in a slash here and has none for Q: below; neither may show up as a doubled
    // slash in the result.
    setenv("NORVX_DRIVE_C", (root + "/cdrive/").c_str(), 1);
    EXPECT_EQ(ResolvePath("C:\\PCB\\PCBOARD.SYS"), root + "/cdrive/pcb/pcboard.sys");
    EXPECT_EQ(ResolvePath("c:\\pcb\\pcboard.sys"), root + "/cdrive/pcb/pcboard.sys");
    setenv("NORVX_DRIVE_Q", root.c_str(), 1);
    EXPECT_EQ(ResolvePath("Q:\\CDRIVE\\PCB"), root + "/cdrive/pcb");
    // D: has no mapping, so the prefix goes and the rest is looked up from "/". The substr drops
    // root's own leading slash, which "D:\" already supplies.
    EXPECT_EQ(ResolvePath("D:\\" + root.substr(1) + "\\CDRIVE"), root + "/cdrive");
    EXPECT_EQ(ResolvePath("D:\\TMP\\X"), "/tmp/X");
}

TEST_F(Files, TextLinesInEveryDosForm) {
    // LF ends a line and a CR just before it is dropped, while a CR elsewhere stays in the text.
    // The blank line counts, and so does the last one without a line end: five entries.
    Write("mixed.txt", "one\r\ntwo\nthree\rstill three\r\n\r\nlast");
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(root + "/MIXED.TXT", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three\rstill three", "", "last"}));

    // 0x1a is the DOS end-of-file mark; after the last line end it must not add a third line.
    Write("eof.txt", "a\r\nb\r\n\x1a");
    ASSERT_TRUE(ReadTextLines(root + "/eof.txt", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));

    Write("cp437.txt", "\xc9\xcd\xbb\r\n");
    ASSERT_TRUE(ReadTextLines(root + "/cp437.txt", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"\xc9\xcd\xbb"}));

    Write("empty.txt", "");
    // `lines` still holds the entry from the read before, so this also shows that the call clears
    // it.
    ASSERT_TRUE(ReadTextLines(root + "/empty.txt", lines));
    EXPECT_TRUE(lines.empty());

    EXPECT_FALSE(ReadTextLines(root + "/missing.txt", lines));
    EXPECT_FALSE(ReadTextLines(root, lines)) << "a directory is not a text file";
}

TEST_F(Files, ReplaceFileSwapsInTheNewContents) {
    Write("remind.dat", "old");
    EXPECT_TRUE(Replace(root + "/REMIND.DAT", "REMIND.TMP", "new\r\n"));
    // Had the replace made a second file REMIND.DAT, this spelling would still read "old".
    EXPECT_EQ(Read(root + "/remind.dat"), "new\r\n");
    EXPECT_NE(access((root + "/REMIND.TMP").c_str(), F_OK), 0) << "the temporary is gone";
}

TEST_F(Files, ReplaceFileLeavesTheOldWhenTheRenameFails) {
    MakeDir("REMIND.DAT");  // a directory in the way: rename(2) refuses
    Write("REMIND.DAT/keep", "kept");
    EXPECT_FALSE(Replace(root + "/REMIND.DAT", "REMIND.TMP", "new"));
    EXPECT_EQ(Read(root + "/REMIND.DAT/keep"), "kept");
    EXPECT_NE(access((root + "/REMIND.TMP").c_str(), F_OK), 0) << "the temporary was removed";
}

TEST_F(Files, ReplaceFileReportsAMissingDirectory) {
    EXPECT_EQ(Replace(root + "/nodir/REMIND.DAT", "REMIND.TMP", "x").error, ENOENT);
}

// Each failure says its own cause: a directory read or written as a file,
// a FIFO that would have hung the read, a name that is not there.
TEST_F(Files, AFailedReadOrWriteKeepsItsCause) {
    MakeDir("DIR.TXT");
    std::string bytes;
    std::vector<std::string> lines;
    EXPECT_EQ(ReadWholeFile(root + "/DIR.TXT", bytes).error, EISDIR);
    EXPECT_EQ(ReadTextLines(root + "/DIR.TXT", lines).error, EISDIR);
    // Nobody opens the other end, so a plain blocking open for reading would wait here without
    // end.
    ASSERT_EQ(mkfifo((root + "/FIFO.TXT").c_str(), 0666), 0);
    EXPECT_EQ(ReadWholeFile(root + "/FIFO.TXT", bytes).error, EINVAL) << "and no wait for a writer";
    EXPECT_EQ(ReadWholeFile("/dev/null", bytes).error, 0) << "a device is read as before";
    EXPECT_EQ(ReadWholeFile(root + "/missing.txt", bytes).error, ENOENT);
    // Has to stay right behind the failed read, since a later system call may overwrite errno.
    EXPECT_EQ(errno, ENOENT) << "left for callers that read errno";
    EXPECT_EQ(WriteWholeFile(root + "/DIR.TXT", "x").error, EISDIR);
    EXPECT_EQ(AppendToFile(root + "/DIR.TXT", "x").error, EISDIR);
    EXPECT_EQ(RemoveFile(root + "/missing.txt").error, ENOENT);
    EXPECT_TRUE(WriteWholeFile(root + "/WHOLE.TXT", "whole"));
    EXPECT_EQ(Read(root + "/WHOLE.TXT"), "whole");
}

// Planted entries: a link to a file of someone else's, and a FIFO that
// would block a writer for ever.
TEST_F(Files, OpenNoFollowRefusesPlantedLinksAndFifos) {
    Write("victim", "untouched");
    ASSERT_EQ(symlink((root + "/victim").c_str(), (root + "/NORVX.LOG").c_str()), 0);
    ASSERT_EQ(mkfifo((root + "/VESTRA.ERR").c_str(), 0666), 0);

    // Starts out holding an open descriptor, so the Valid() check below proves that a failed open
    // also lets go of the old one.
    UniqueFd fd(open("/dev/null", O_RDONLY | O_CLOEXEC));
    EXPECT_EQ(OpenNoFollow(root + "/NORVX.LOG", O_WRONLY | O_CREAT | O_APPEND, fd).error, ELOOP);
    EXPECT_FALSE(fd.Valid()) << "a failed open holds nothing";
    EXPECT_EQ(OpenNoFollow(root + "/VESTRA.ERR", O_WRONLY | O_CREAT | O_APPEND, fd).error, EINVAL);
    EXPECT_EQ(OpenNoFollow(root + "/VESTRA.ERR", O_RDONLY, fd).error, EINVAL);
    EXPECT_FALSE(fd.Valid());
    EXPECT_EQ(Read(root + "/victim"), "untouched");

    ASSERT_TRUE(OpenNoFollow(root + "/fresh.log", O_WRONLY | O_CREAT | O_APPEND, fd));
    // Non-blocking mode must not remain on the descriptor, or a log write could come back short or
    // with EAGAIN.
    EXPECT_EQ(fcntl(fd.Get(), F_GETFL) & O_NONBLOCK, 0) << "blocking writes, as asked";
    EXPECT_NE(fcntl(fd.Get(), F_GETFD) & FD_CLOEXEC, 0);
}

TEST_F(Files, LogsAndLocksAreNeverOpenedThroughALink) {
    Write("victim", "untouched");
    for (const char* name : {"NORVX.LOG", "REMIND.LCK"})
        ASSERT_EQ(symlink((root + "/victim").c_str(), (root + "/" + name).c_str()), 0);
    EXPECT_EQ(AppendToFile(root + "/NORVX.LOG", "line\r\n").error, ELOOP);
    UniqueFd lock;
    EXPECT_EQ(LockFile(root + "/REMIND.LCK", lock).error, ELOOP);
    EXPECT_FALSE(lock.Valid());
    EXPECT_EQ(Read(root + "/victim"), "untouched");

    // The first call creates the file; the second must add behind it without truncating.
    EXPECT_TRUE(AppendToFile(root + "/VESTRA.ERR", "one\r\n"));
    EXPECT_TRUE(AppendToFile(root + "/VESTRA.ERR", "two\r\n"));
    EXPECT_EQ(Read(root + "/VESTRA.ERR"), "one\r\ntwo\r\n");
}

TEST_F(Files, CreateFreshFileReplacesAStaleEntryByANewFile) {
    Write("victim", "untouched");
    ASSERT_EQ(symlink((root + "/victim").c_str(), (root + "/REMIND.TMP").c_str()), 0);
    UniqueFd fd;
    ASSERT_TRUE(CreateFreshFile(root + "/REMIND.TMP", fd, 0600));
    ASSERT_EQ(write(fd.Get(), "new", 3), 3);
    // Closed before the file is read back and before `fd` is used again below.
    fd.Reset();
    struct stat st;
    // lstat, because stat would follow a surviving link and report the victim, which is a regular
    // file as well.
    ASSERT_EQ(lstat((root + "/REMIND.TMP").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(Read(root + "/REMIND.TMP"), "new");
    EXPECT_EQ(Read(root + "/victim"), "untouched");

    Write("STALE.TMP", "left by a crash, longer than the new contents");
    ASSERT_TRUE(CreateFreshFile(root + "/STALE.TMP", fd));
    fd.Reset();
    EXPECT_EQ(Read(root + "/STALE.TMP"), "");

    MakeDir("DIR.TMP");
    EXPECT_EQ(CreateFreshFile(root + "/DIR.TMP", fd).error, EISDIR)
        << "a directory in the way is an error of its own";
    EXPECT_FALSE(fd.Valid());
}

// The iterator's own descriptor is counted too. It adds the same one to each count, so only the
// difference between two counts means anything.
size_t OpenDescriptors() {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

// Every way out of an operation, the failing ones above all, closes what
// it opened.
TEST_F(Files, NoWayOutLeavesADescriptorOpen) {
    Write("victim", "untouched");
    ASSERT_EQ(symlink((root + "/victim").c_str(), (root + "/LINK").c_str()), 0);
    ASSERT_EQ(mkfifo((root + "/FIFO").c_str(), 0666), 0);
    MakeDir("DIR");
    Write("DIR/keep", "kept");
    const size_t before = OpenDescriptors();
    std::string bytes;
    UniqueFd fd;
    // A link, a FIFO, a non-empty directory and a name that does not exist until AppendToFile
    // makes it. Results are ignored on purpose: whichever calls fail, the count must come back to
    // `before`.
    for (const std::string name : {"LINK", "FIFO", "DIR", "fresh"}) {
        const std::string path = root + "/" + name;
        SCOPED_TRACE(name);
        (void)ReadWholeFile(path, bytes);
        (void)AppendToFile(path, "x");
        (void)OpenNoFollow(path, O_RDONLY, fd);
        (void)LockFile(path + ".LCK", fd);
        // Lets go of the lock file, which would otherwise count as a leak.
        fd.Reset();
        (void)Replace(path, "TEMP", "x");
        StreamedReplace r;
        // A successful begin must be ended by a commit or an abandon; a failed one has to clean up
        // by itself.
        if (BeginReplace(path, "STREAM", r)) AbandonReplace(r);
        EXPECT_EQ(OpenDescriptors(), before);
    }
}

// A link planted as the temporary must neither be written through nor become
// the replaced file.
TEST_F(Files, ReplaceFileNeverWritesThroughAPlantedTemporary) {
    Write("remind.dat", "old");
    Write("victim", "untouched");
    ASSERT_EQ(symlink((root + "/victim").c_str(), (root + "/REMIND.TMP").c_str()), 0);
    EXPECT_TRUE(Replace(root + "/REMIND.DAT", "REMIND.TMP", "new\r\n"));
    EXPECT_EQ(Read(root + "/victim"), "untouched");
    struct stat st;
    ASSERT_EQ(lstat((root + "/remind.dat").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(Read(root + "/remind.dat"), "new\r\n");
}

// Other nodes run as other users of the file's group: a replace that let
// the umask narrow the mode, or gave the file to whoever ran it, locked
// them out.
TEST_F(Files, AReplacedFileKeepsItsModeAndOwner) {
    // With this umask, a file simply created anew at 0660 would come out as 0640, which the mode
    // check below would catch.
    const mode_t oldMask = umask(022);
    Write("REMIND.DAT", "old");
    ASSERT_EQ(chmod((root + "/REMIND.DAT").c_str(), 0660), 0);
    // Changing a file's owner takes root, so other users check the mode alone.
    const bool root_user = geteuid() == 0;
    if (root_user) {
        ASSERT_EQ(chown((root + "/REMIND.DAT").c_str(), 4321, 4322), 0);
    }

    EXPECT_TRUE(Replace(root + "/REMIND.DAT", "REMIND.TMP", "new"));
    // The streamed replace works on the result of the one-shot one, so a mode or owner lost by
    // either shows in the single check at the end.
    StreamedReplace r;
    ASSERT_TRUE(BeginReplace(root + "/REMIND.DAT", "REMIND.TMP", r));
    WriteReplace(r, "streamed");
    EXPECT_TRUE(CommitReplace(r));
    umask(oldMask);

    struct stat st;
    ASSERT_EQ(stat((root + "/REMIND.DAT").c_str(), &st), 0);
    EXPECT_EQ(Read(root + "/REMIND.DAT"), "streamed");
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    if (root_user) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
}

// Root's run in a directory of another user leaves files that user can open.
TEST_F(Files, RootsNewFilesGoToTheDirectorysOwner) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root";
    }
    ASSERT_EQ(chown(root.c_str(), 4321, 4322), 0);
    // Made by a plain stream, so it belongs to root before the append touches it.
    Write("OLD.LOG", "root's own");
    EXPECT_TRUE(AppendToFile(root + "/NEW.LOG", "x"));
    EXPECT_TRUE(AppendToFile(root + "/OLD.LOG", "x"));
    struct stat created, existing;
    ASSERT_EQ(stat((root + "/NEW.LOG").c_str(), &created), 0);
    ASSERT_EQ(stat((root + "/OLD.LOG").c_str(), &existing), 0);
    EXPECT_EQ(created.st_uid, 4321u);
    EXPECT_EQ(created.st_gid, 4322u);
    EXPECT_EQ(existing.st_uid, 0u) << "only files it made itself";
}

// The usual shared layout, root:bbs 2775: a root-run poster made its files
// root:bbs 0644 and locked the door's users (of group bbs) out of them.
TEST_F(Files, FilesMadeInADirectorySharedByAGroupAreTheGroupsToWrite) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a directory another group";
    }
    constexpr gid_t Bbs = 4322;
    struct Case {
        const char* layout;
        mode_t dirMode;
        // Whether new files should get the directory's group and be writable by it.
        bool shared;
    };
    // 01777 has the group's write bit as well, yet counts as not shared: the directory must be
    // writable by its group but not by everyone.
    const Case cases[] = {
        {"setgid and group-writable", 02775, true},
        {"group-writable, no setgid bit", 0775, true},
        {"not group-writable", 0755, false},
        {"world-writable as /tmp", 01777, false},
    };
    const mode_t oldMask = umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // The mode in decimal names the directory, 1533 for 02775, which keeps the cases apart.
        const std::string dir = root + "/" + std::to_string(c.dirMode);
        ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
        ASSERT_EQ(chown(dir.c_str(), 0, Bbs), 0);
        // Set by chmod because the umask cuts mkdir's mode: 0775 would come out as 0755.
        ASSERT_EQ(chmod(dir.c_str(), c.dirMode), 0);
        std::ofstream(dir + "/OLD.DAT") << "root's, made before";
        // In a shared directory the replace below must widen this 0644 to 0664, although a replace
        // elsewhere keeps the mode it finds.
        ASSERT_EQ(chmod((dir + "/OLD.DAT").c_str(), 0644), 0);

        EXPECT_TRUE(AppendToFile(dir + "/NORVX.LOG", "x"));
        UniqueFd fd;
        EXPECT_TRUE(LockFile(dir + "/REMIND.LCK", fd));
        EXPECT_TRUE(WriteWholeFile(dir + "/WHOLE.TXT", "x"));
        EXPECT_TRUE(Replace(dir + "/REMIND.DAT", "REMIND.TMP", "x"));
        EXPECT_TRUE(Replace(dir + "/OLD.DAT", "OLD.TMP", "x"));
        ASSERT_TRUE(CreateFreshFile(dir + "/OUT", fd, 0666));
        // A file from CreateFreshFile is shared by this separate call. PRIVATE gets none and must
        // stay at 0600.
        ShareCreatedFile(fd.Get(), dir + "/OUT", 0666);
        ASSERT_TRUE(CreateFreshFile(dir + "/PRIVATE", fd, 0600));
        fd.Reset();

        for (const char* name : {"NORVX.LOG", "REMIND.LCK", "WHOLE.TXT", "REMIND.DAT", "OLD.DAT",
                                 "OUT"}) {
            struct stat st;
            ASSERT_EQ(stat((dir + "/" + name).c_str(), &st), 0) << name;
            // 0666 under umask 022 gives 0644; sharing adds the group's write bit, 0664.
            EXPECT_EQ(st.st_mode & 0777, c.shared ? 0664u : 0644u) << name;
            EXPECT_EQ(st.st_gid == Bbs, c.shared) << name;
        }
        struct stat st;
        ASSERT_EQ(stat((dir + "/PRIVATE").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "a private file stays private";
    }
    umask(oldMask);
}

}  // namespace
