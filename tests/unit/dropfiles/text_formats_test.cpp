// What every text reader must survive, and how each reports a missing file.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "dropfile_fixture.h"
#include "dropfiles/getsys.h"
#include "dropfiles/putsys.h"

namespace {

using TextFormats = DropFileTest;

// Ties a reader to the file name it is tried with, the DropFileKind it must leave in SessionInfo
// after a read, and the location code it must report when the file cannot be opened. For
// TRIBBS.SYS these are 10 and 73.
struct Format {
    const char* fileName;
    DropFileReader reader;
    int16_t kind;
    int16_t location;
};

// The loops below go by kind for their exceptions: 3 is passed over where DOOR.SYS has to exist, 8
// needs a DOOR.SYS beside it, and 9 has nothing to write back. A new row with such a need must be
// added to those conditions too.
const Format Formats[] = {
    {"DOOR.SYS", ReadDoorSys, 3, 30},         {"CALLINFO.BBS", ReadCallInfoBbs, 4, 20},
    {"DORINFO1.DEF", ReadDorinfoDef, 6, 40},  {"SFDOORS.DAT", ReadSfDoorsDat, 7, 120},
    {"USERINFO.DAT", ReadUserInfoDat, 8, 75}, {"GTUSER.BBS", ReadGtUserBbs, 9, 45},
    {"TRIBBS.SYS", ReadTriBbsSys, 10, 73},
};

TEST_F(TextFormats, MissingFileGivesItsLocationCode) {
    WriteFile("DOOR.SYS", FullDoorSys());  // USERINFO.DAT's companion
    for (const Format& f : Formats) {
        // DOOR.SYS was just written, so its own reader would find it and the expectation of ENOENT
        // would not hold.
        if (f.kind == 3) continue;
        SessionInfo = SessionInfoRecord{};
        SessionInfo.DropFilePath = (dir / f.fileName).string();
        const DropFileResult result = f.reader(state, kept);
        EXPECT_EQ(result.end, DropFileEnd::CannotOpen) << f.fileName;
        EXPECT_EQ(result.file.error, ENOENT) << f.fileName;
        EXPECT_EQ(result.location, f.location) << f.fileName;
    }
}

// A directory, or a FIFO nobody writes to, in the drop file's place is
// refused with its cause, never waited on.
TEST_F(TextFormats, NoPlainFileGivesItsCause) {
    WriteFile("DOOR.SYS", FullDoorSys());
    // The expected errno also selects what is built in the file's place: EISDIR makes a directory,
    // the other value a FIFO.
    const std::pair<const char*, int> stands[] = {{"directory", EISDIR}, {"FIFO", EINVAL}};
    for (const auto& [what, cause] : stands) {
        for (const Format& f : Formats) {
            if (f.kind == 3) continue;
            const std::filesystem::path path = dir / f.fileName;
            // In the second round the directory from the first is still there, and mkfifo would
            // fail on an existing name.
            std::filesystem::remove_all(path);
            if (cause == EISDIR) std::filesystem::create_directory(path);
            else ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
            SessionInfo = SessionInfoRecord{};
            SessionInfo.DropFilePath = path.string();
            const DropFileResult result = f.reader(state, kept);
            EXPECT_EQ(result.end, DropFileEnd::CannotOpen) << what << " " << f.fileName;
            EXPECT_EQ(result.file.error, cause) << what << " " << f.fileName;
            EXPECT_EQ(result.location, f.location) << what << " " << f.fileName;
        }
    }
}

// Junk, NUL padding, a 10 MB line, long runs of empty lines: each reader
// gives a record and each writer writes it back.
TEST_F(TextFormats, HostileFilesGiveARecord) {
    std::string junk;
    // 7919 is odd, so the product runs through all 256 byte values before repeating: 0, 239, 222
    // and so on, sixteen full rounds in 4096 bytes.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919) % 256);
    std::string padded;
    for (int n = 0; n < 60; ++n) padded += "12" + std::string(20, '\0') + "\r\n";
    std::string huge(10 << 20, '7');
    huge += "\nCOM1\n";
    // The end of file mark is a literal of its own because a hex escape runs on as long as hex
    // digits follow, and the C of COM1 is one.
    const std::pair<const char*, std::string> contents[] = {
        {"junk", junk}, {"NUL padded", padded}, {"huge line", huge},
        {"empty", ""},  {"empty lines", std::string(300, '\n')},
        {"end of file mark", "\x1A" "COM1\r\n"},
    };
    for (const auto& [what, bytes] : contents) {
        for (const Format& f : Formats) {
            SCOPED_TRACE(std::string(what) + " in " + f.fileName);
            SessionInfo = SessionInfoRecord{};
            state = DropFileState{};
            // The unnamed stream is destroyed at the end of the statement, which flushes and
            // closes the file before the reader opens it.
            std::ofstream(dir / f.fileName, std::ios::binary) << bytes;
            // The USERINFO.DAT reader also reads the DOOR.SYS beside it, so both files get the
            // same bad bytes.
            if (f.kind == 8) std::ofstream(dir / "DOOR.SYS", std::ios::binary) << bytes;
            SessionInfo.DropFilePath = (dir / f.fileName).string();
            ASSERT_TRUE(f.reader(state, kept).Ok());
            EXPECT_EQ(SessionInfo.DropFileKind, f.kind);
            EXPECT_FALSE(SessionInfo.LogonTime.empty());
            // Even when the file gives no usable time, the log-on minute must lie within one day,
            // 0 to 1439.
            EXPECT_GE(SessionInfo.LogonMinute, 0);
            EXPECT_LT(SessionInfo.LogonMinute, 1440);
            const WriteBackResult written = WriteDropFile(state, kept);
            EXPECT_EQ(written, f.kind == 9 ? WriteBackResult::NothingToWrite
                                           : WriteBackResult::Written);
        }
    }
}

TEST_F(TextFormats, NulPaddingCountsAsBlanks) {
    // Built by count, since a literal of NULs would convert to an empty string. The padding is put
    // behind some values and on both sides of the first name.
    const std::string nuls(6, '\0');
    std::vector<std::string> lines = {
        "NIGHT OWL BBS" + nuls, "SAM", "SYSOP", "COM1" + nuls, "2400 BAUD,N,8,1", "0",
        nuls + "JOHN" + nuls, "PUBLIC", "CITY", "1", "10" + nuls, "59" + nuls,
    };
    SessionInfo.DropFilePath = WriteFile("DORINFO1.DEF", lines);
    ASSERT_TRUE(ReadDorinfoDef(state, kept).Ok());
    EXPECT_EQ(SessionInfo.SystemName, "NIGHT OWL BBS");
    EXPECT_EQ(SessionInfo.FirstName, "JOHN");
    EXPECT_EQ(SessionInfo.ComPort, 1);
    EXPECT_EQ(SessionInfo.SecurityLevel, 10);
    EXPECT_EQ(SessionInfo.MinutesAtEntry, 59);
}

// The configured path is a DOS one: drive letter, backslashes, and a file
// name whose case the host chose.
TEST_F(TextFormats, DosPathReachesTheFile) {
    // The directories and the file are made in lower case while the configured path is in upper
    // case, so a plain lookup on a case-sensitive file system would miss them.
    std::filesystem::create_directories(dir / "bbs" / "node1");
    std::ofstream(dir / "bbs" / "node1" / "dorinfo1.def", std::ios::binary)
        << "BBS\nSAM\nSYSOP\nCOM2\n2400 BAUD,N,8,1\n0\nJOHN\nPUBLIC\nCITY\n1\n10\n59\n";
    // Gives drive Q: a root directory. It has to stay set until the write-back is done, because
    // the writer starts from the same DOS path.
    setenv("NORVX_DRIVE_Q", dir.c_str(), 1);
    SessionInfo.DropFilePath = "Q:\\BBS\\NODE1\\DORINFO1.DEF";
    ASSERT_TRUE(ReadDorinfoDef(state, kept).Ok());
    EXPECT_EQ(SessionInfo.FullName, "JOHN PUBLIC");
    EXPECT_EQ(SessionInfo.Node, 1);
    SessionInfo.MinutesLeft = 30;
    ASSERT_EQ(WriteDropFile(state, kept), WriteBackResult::Written);
    unsetenv("NORVX_DRIVE_Q");
    // The file was made with bare LF, so CR LF here proves that the existing lower-case file was
    // rewritten, not a second one made beside it.
    EXPECT_EQ(ReadBytes("bbs/node1/dorinfo1.def").substr(0, 5), "BBS\r\n");
}

}  // namespace
