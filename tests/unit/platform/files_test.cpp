#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "platform/files.h"

namespace {

class Files : public ::testing::Test {
protected:
    std::string root;

    void SetUp() override {
        char tmpl[] = "/tmp/norvx-files-XXXXXX";
        root = mkdtemp(tmpl);
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + root + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        unsetenv("NORVX_DRIVE_C");
        unsetenv("NORVX_DRIVE_Q");
    }
    void Write(const std::string& rel, const std::string& bytes) {
        std::ofstream(root + "/" + rel, std::ios::binary) << bytes;
    }
    void MakeDir(const std::string& rel) { ASSERT_EQ(mkdir((root + "/" + rel).c_str(), 0755), 0); }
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
    EXPECT_EQ(ResolvePath(root + "\\PCB\\main\\Door.Sys"), root + "/Pcb/Main/door.sys");
}

TEST_F(Files, TheNameAsGivenWinsWhenItExists) {
    Write("REMIND.DAT", "upper");
    Write("remind.dat", "lower");
    EXPECT_EQ(ResolvePath(root + "/REMIND.DAT"), root + "/REMIND.DAT");
    EXPECT_EQ(ResolvePath(root + "/remind.dat"), root + "/remind.dat");
}

TEST_F(Files, NewNameComesBackAsGivenUnderTheMatchedDirectory) {
    MakeDir("data");
    EXPECT_EQ(ResolvePath(root + "\\DATA\\NEW.TXT"), root + "/data/NEW.TXT");
    EXPECT_EQ(ResolvePath(root + "/NoSuchDir/Sub/File"), root + "/NoSuchDir/Sub/File");
}

TEST_F(Files, DrivePrefixMapsOrIsDropped) {
    MakeDir("cdrive");
    MakeDir("cdrive/pcb");
    Write("cdrive/pcb/pcboard.sys", "p");
    setenv("NORVX_DRIVE_C", (root + "/cdrive/").c_str(), 1);
    EXPECT_EQ(ResolvePath("C:\\PCB\\PCBOARD.SYS"), root + "/cdrive/pcb/pcboard.sys");
    EXPECT_EQ(ResolvePath("c:\\pcb\\pcboard.sys"), root + "/cdrive/pcb/pcboard.sys");
    setenv("NORVX_DRIVE_Q", root.c_str(), 1);
    EXPECT_EQ(ResolvePath("Q:\\CDRIVE\\PCB"), root + "/cdrive/pcb");
    EXPECT_EQ(ResolvePath("D:\\" + root.substr(1) + "\\CDRIVE"), root + "/cdrive");
    EXPECT_EQ(ResolvePath("D:\\TMP\\X"), "/tmp/X");
}

TEST_F(Files, TextLinesInEveryDosForm) {
    Write("mixed.txt", "one\r\ntwo\nthree\rstill three\r\n\r\nlast");
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(root + "/MIXED.TXT", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three\rstill three", "", "last"}));

    Write("eof.txt", "a\r\nb\r\n\x1a");
    ASSERT_TRUE(ReadTextLines(root + "/eof.txt", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));

    Write("cp437.txt", "\xc9\xcd\xbb\r\n");
    ASSERT_TRUE(ReadTextLines(root + "/cp437.txt", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"\xc9\xcd\xbb"}));

    Write("empty.txt", "");
    ASSERT_TRUE(ReadTextLines(root + "/empty.txt", lines));
    EXPECT_TRUE(lines.empty());

    EXPECT_FALSE(ReadTextLines(root + "/missing.txt", lines));
    EXPECT_FALSE(ReadTextLines(root, lines)) << "a directory is not a text file";
}

TEST_F(Files, ReplaceFileSwapsInTheNewContents) {
    Write("remind.dat", "old");
    EXPECT_EQ(ReplaceFile(root + "/REMIND.DAT", "REMIND.TMP", "new\r\n"), 0);
    EXPECT_EQ(Read(root + "/remind.dat"), "new\r\n");
    EXPECT_NE(access((root + "/REMIND.TMP").c_str(), F_OK), 0) << "the temporary is gone";
}

TEST_F(Files, ReplaceFileLeavesTheOldWhenTheRenameFails) {
    MakeDir("REMIND.DAT");  // a directory in the way: rename(2) refuses
    Write("REMIND.DAT/keep", "kept");
    int error = ReplaceFile(root + "/REMIND.DAT", "REMIND.TMP", "new");
    EXPECT_NE(error, 0);
    EXPECT_EQ(Read(root + "/REMIND.DAT/keep"), "kept");
    EXPECT_NE(access((root + "/REMIND.TMP").c_str(), F_OK), 0) << "the temporary was removed";
}

TEST_F(Files, ReplaceFileReportsAMissingDirectory) {
    EXPECT_EQ(ReplaceFile(root + "/nodir/REMIND.DAT", "REMIND.TMP", "x"), ENOENT);
}

// Planted entries: a link to a file of someone else's, and a FIFO that
// would block a writer for ever.
TEST_F(Files, OpenNoFollowRefusesPlantedLinksAndFifos) {
    Write("victim", "untouched");
    ASSERT_EQ(symlink((root + "/victim").c_str(), (root + "/NORVX.LOG").c_str()), 0);
    ASSERT_EQ(mkfifo((root + "/VESTRA.ERR").c_str(), 0666), 0);

    errno = 0;
    EXPECT_EQ(OpenNoFollow(root + "/NORVX.LOG", O_WRONLY | O_CREAT | O_APPEND), -1);
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(OpenNoFollow(root + "/VESTRA.ERR", O_WRONLY | O_CREAT | O_APPEND), -1);
    EXPECT_EQ(OpenNoFollow(root + "/VESTRA.ERR", O_RDONLY), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(Read(root + "/victim"), "untouched");

    const int fd = OpenNoFollow(root + "/fresh.log", O_WRONLY | O_CREAT | O_APPEND);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "blocking writes, as asked";
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    close(fd);
}

TEST_F(Files, LogsAndLocksAreNeverOpenedThroughALink) {
    Write("victim", "untouched");
    for (const char* name : {"NORVX.LOG", "REMIND.LCK"})
        ASSERT_EQ(symlink((root + "/victim").c_str(), (root + "/" + name).c_str()), 0);
    EXPECT_EQ(AppendToFile(root + "/NORVX.LOG", "line\r\n"), ELOOP);
    EXPECT_EQ(LockFile(root + "/REMIND.LCK"), -1);
    EXPECT_EQ(Read(root + "/victim"), "untouched");

    EXPECT_EQ(AppendToFile(root + "/VESTRA.ERR", "one\r\n"), 0);
    EXPECT_EQ(AppendToFile(root + "/VESTRA.ERR", "two\r\n"), 0);
    EXPECT_EQ(Read(root + "/VESTRA.ERR"), "one\r\ntwo\r\n");
}

TEST_F(Files, CreateFreshFileReplacesAStaleEntryByANewFile) {
    Write("victim", "untouched");
    ASSERT_EQ(symlink((root + "/victim").c_str(), (root + "/REMIND.TMP").c_str()), 0);
    int fd = CreateFreshFile(root + "/REMIND.TMP", 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "new", 3), 3);
    close(fd);
    struct stat st;
    ASSERT_EQ(lstat((root + "/REMIND.TMP").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(Read(root + "/REMIND.TMP"), "new");
    EXPECT_EQ(Read(root + "/victim"), "untouched");

    Write("STALE.TMP", "left by a crash, longer than the new contents");
    fd = CreateFreshFile(root + "/STALE.TMP");
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(Read(root + "/STALE.TMP"), "");

    MakeDir("DIR.TMP");
    EXPECT_EQ(CreateFreshFile(root + "/DIR.TMP"), -1) << "a directory in the way is an error";
}

// A link planted as the temporary must neither be written through nor become
// the replaced file.
TEST_F(Files, ReplaceFileNeverWritesThroughAPlantedTemporary) {
    Write("remind.dat", "old");
    Write("victim", "untouched");
    ASSERT_EQ(symlink((root + "/victim").c_str(), (root + "/REMIND.TMP").c_str()), 0);
    EXPECT_EQ(ReplaceFile(root + "/REMIND.DAT", "REMIND.TMP", "new\r\n"), 0);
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
    const mode_t oldMask = umask(022);
    Write("REMIND.DAT", "old");
    ASSERT_EQ(chmod((root + "/REMIND.DAT").c_str(), 0660), 0);
    const bool root_user = geteuid() == 0;
    if (root_user) {
        ASSERT_EQ(chown((root + "/REMIND.DAT").c_str(), 4321, 4322), 0);
    }

    EXPECT_EQ(ReplaceFile(root + "/REMIND.DAT", "REMIND.TMP", "new"), 0);
    StreamedReplace r;
    ASSERT_EQ(BeginReplace(root + "/REMIND.DAT", "REMIND.TMP", r), 0);
    WriteReplace(r, "streamed");
    EXPECT_EQ(CommitReplace(r), 0);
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
    Write("OLD.LOG", "root's own");
    EXPECT_EQ(AppendToFile(root + "/NEW.LOG", "x"), 0);
    EXPECT_EQ(AppendToFile(root + "/OLD.LOG", "x"), 0);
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
        bool shared;
    };
    const Case cases[] = {
        {"setgid and group-writable", 02775, true},
        {"group-writable, no setgid bit", 0775, true},
        {"not group-writable", 0755, false},
        {"world-writable as /tmp", 01777, false},
    };
    const mode_t oldMask = umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const std::string dir = root + "/" + std::to_string(c.dirMode);
        ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
        ASSERT_EQ(chown(dir.c_str(), 0, Bbs), 0);
        ASSERT_EQ(chmod(dir.c_str(), c.dirMode), 0);
        std::ofstream(dir + "/OLD.DAT") << "root's, made before";
        ASSERT_EQ(chmod((dir + "/OLD.DAT").c_str(), 0644), 0);

        EXPECT_EQ(AppendToFile(dir + "/NORVX.LOG", "x"), 0);
        UnlockFile(LockFile(dir + "/REMIND.LCK"));
        EXPECT_EQ(WriteWholeFile(dir + "/WHOLE.TXT", "x"), 0);
        EXPECT_EQ(ReplaceFile(dir + "/REMIND.DAT", "REMIND.TMP", "x"), 0);
        EXPECT_EQ(ReplaceFile(dir + "/OLD.DAT", "OLD.TMP", "x"), 0);
        const int fd = CreateFreshFile(dir + "/OUT", 0666);
        ASSERT_GE(fd, 0);
        ShareCreatedFile(fd, dir + "/OUT", 0666);
        close(fd);
        const int privateFd = CreateFreshFile(dir + "/PRIVATE", 0600);
        ASSERT_GE(privateFd, 0);
        close(privateFd);

        for (const char* name : {"NORVX.LOG", "REMIND.LCK", "WHOLE.TXT", "REMIND.DAT", "OLD.DAT",
                                 "OUT"}) {
            struct stat st;
            ASSERT_EQ(stat((dir + "/" + name).c_str(), &st), 0) << name;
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
