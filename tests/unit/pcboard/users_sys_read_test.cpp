/*
 * Checks the reader for kind 2, where USERS.SYS describes the caller, and then feeds random files
 * to the readers and writers of both kinds. UsersSysHost builds a complete kind 1 host, adds
 * USERS.SYS beside it and points DropFilePath there. ReadUsersSys takes line and node from
 * PCBOARD.SYS, dates from the user file and the rest of the caller from USERS.SYS. The fixed cases
 * compare SessionInfo, the kept record or the result; the random ones only limit how a write-back
 * may fail.
 */
#include "pcboard_fixture.h"
#include "dropfiles/getsys.h"

#include <functional>
#include <random>

namespace {

using UsersSysRead = PcboardTest;

// PCBOARD.SYS gives the line, the user file only its dates, USERS.SYS the
// caller.
TEST_F(UsersSysRead, FieldsOfTheFourFiles) {
    // Version 1500 with 285 bytes is the layout that has an alias. The name is stored with two
    // leading blanks and NUL padding, and both are gone in AliasName.
    UsersSysHost(HostUsersSys(1500, 285));
    ASSERT_TRUE(ReadUsersSys(state, kept).Ok());
    const SessionInfoRecord& s = SessionInfo;
    ExpectFields({
        {"DropFileKind", N(s.DropFileKind), "2"},
        {"UsersSysVersion", N(s.UsersSysVersion), "1500"},
        {"ConnectSpeed", s.ConnectSpeed, "14400"},
        {"FirstName", s.FirstName, "JOHN"},
        {"MinutesAtEntry", N(s.MinutesAtEntry), "55"},
        {"Node", N(s.Node), "3"},
        {"PcbDatPath", s.PcbDatPath, Upper(Path("node1/")) + "PCBOARD.DAT"},
        {"LastCallDate", s.LastCallDate, "03-15-96"},
        {"LastScanDate", s.LastScanDate, "960310"},
        {"ExpirationDate", s.ExpirationDate, "991231"},
        {"FullName", s.FullName, "JOHN Q PUBLIC"},
        {"City", s.City, "SPRINGFIELD, IL"},
        {"Password", s.Password, "SECRET"},
        {"DataPhone", s.DataPhone, "217-555-0199"},
        {"VoicePhone", s.VoicePhone, "217-555-0100"},
        {"ExpertMode", s.ExpertMode, "Y"},
        {"Protocol", s.Protocol, "Z"},
        {"SecurityLevel", N(s.SecurityLevel), "110"},
        {"TimesOn", N(s.TimesOn), "42"},
        {"PageLength", N(s.PageLength), "24"},
        {"Uploads", N(s.Uploads), "5"},
        {"Downloads", N(s.Downloads), "9"},
        {"Comment", s.Comment, "a comment"},
        {"MinutesToday", N(s.MinutesToday), "30"},
        {"MessagesLeft", N(s.MessagesLeft), "123456"},
        {"AliasName", s.AliasName, "NIGHTHAWK"},
    });
    // Kind 2 leaves these to USERS.SYS, and the user file's are not taken.
    EXPECT_EQ(s.LanguageExt, "");
    // PCBOARD.SYS holds 5 minutes used and the extension .SPA, yet neither reaches the session for
    // this kind.
    EXPECT_EQ(s.MinutesUsed, 0);
    EXPECT_EQ(kept.pcboard.usersSys, HostUsersSys(1500, 285).str());
}

TEST_F(UsersSysRead, LayoutByVersionAndLength) {
    struct Case {
        const char* what;
        Bytes file;
        size_t kept;
        std::string alias;
    };
    // The alias part counts only when the version is at least 1500 and the file has all 285 bytes;
    // if either falls short, 258 bytes are kept and the alias is empty. Within the long layout a
    // flag of 0 hides the alias, but a NUL flag does not. Bytes past 285 are dropped from the kept
    // record.
    const Case cases[] = {
        {"short layout", HostUsersSys(1400, 258), 258, ""},
        {"version 1499 of 285 bytes", HostUsersSys(1499, 285), 258, ""},
        {"long layout", HostUsersSys(1500, 285), 285, "NIGHTHAWK"},
        {"alias flag 0", HostUsersSys(1500, 285, "0"), 285, ""},
        {"alias flag NUL", HostUsersSys(1500, 285, std::string(1, '\0')), 285, "NIGHTHAWK"},
        {"long version, short file", HostUsersSys(1500, 258), 258, ""},
        {"more than the record", Bytes(300, '\0').text(0, 285, HostUsersSys(1510, 285).str()), 285, "NIGHTHAWK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionInfo = SessionInfoRecord{};
        UsersSysHost(c.file);
        ASSERT_TRUE(ReadUsersSys(state, kept).Ok());
        EXPECT_EQ(kept.pcboard.usersSys.size(), c.kept);
        EXPECT_EQ(SessionInfo.AliasName, c.alias);
        EXPECT_EQ(SessionInfo.FullName, "JOHN Q PUBLIC");
    }
}

TEST_F(UsersSysRead, Failures) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        DropFileEnd end;
        int16_t code;
        int err;
    };
    // Trouble with PCBOARD.SYS itself ends in a message for this kind, where kind 1 gives an
    // error. For USERS.SYS 258 bytes are the least accepted, so 257 give 62, as an empty file
    // does.
    const Case cases[] = {
        {"PCBOARD.SYS of 127 bytes", [&] { Write("node1/PCBOARD.SYS", HostPcboardSys().str().substr(0, 127)); },
         DropFileEnd::Message, 0, 0},
        {"PCBOARD.SYS missing", [&] { std::filesystem::remove(dir / "node1/PCBOARD.SYS"); },
         DropFileEnd::Message, 0, 0},
        {"empty connect speed", [&] { Write("node1/PCBOARD.SYS", HostPcboardSys().text(18, 5, "").str()); },
         DropFileEnd::Quietly, 0, 0},
        {"USERS.SYS missing", [&] { std::filesystem::remove(dir / "node1/USERS.SYS"); },
         DropFileEnd::CannotOpen, 0, ENOENT},
        {"USERS.SYS of 257 bytes", [&] { Write("node1/USERS.SYS", HostUsersSys(1400, 257).str()); },
         DropFileEnd::Error, 62, 0},
        {"empty USERS.SYS", [&] { Write("node1/USERS.SYS", ""); }, DropFileEnd::Error, 62, 0},
        {"PCBOARD.DAT of 100 lines", [&] { WritePcboardDat("node1/PCBOARD.DAT", "0", 100); },
         DropFileEnd::Error, 62, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionInfo = SessionInfoRecord{};
        UsersSysHost(HostUsersSys(1500, 285));
        c.spoil();
        const DropFileResult r = ReadUsersSys(state, kept);
        EXPECT_EQ(r.end, c.end);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.file.error, c.err);
        if (r.end == DropFileEnd::Message) {
            EXPECT_EQ(r.message, "Error reading PCBOARD.SYS");
        }
        // Location 55 marks this reader, as 50 marks the kind 1 reader. It is checked only for the
        // two ends that carry an error.
        if (r.end == DropFileEnd::Error || r.end == DropFileEnd::CannotOpen) {
            EXPECT_EQ(r.location, 55);
        }
    }
}

}  // namespace

namespace {

// The generator is taken by reference, so each call moves it on and no two files repeat the same
// run of bytes by design.
std::string Noise(std::mt19937& random, size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = char(random() & 0xFF);
    return bytes;
}

using PcboardNoise = PcboardTest;

// Host files of random bytes, of every size around their records: the
// readers give a result, and what they accept is written back or refused
// with an Overflow, never more.
TEST_F(PcboardNoise, RandomHostFilesReadAndWriteBack) {
    // The fixed seed produces the same host files on each run, so a round number from a failure
    // can be run again.
    std::mt19937 random(8);
    int writtenBack = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        SessionInfo = SessionInfoRecord{};
        kept = DropFileKept{};
        // About a third of the rounds get a size from 0 to 149, on both sides of the 128-byte
        // record; the others get exactly 128.
        Bytes sys(random() % 3 == 0 ? random() % 150 : 128);
        sys.text(0, sys.str().size(), Noise(random, sys.str().size()));
        // A random record number would seldom fall within a file of three records, so complete
        // records get a number from 1 to 3 and a speed that is not empty. Without this few rounds
        // would get past the reader.
        if (sys.str().size() >= 128) sys.i16(23, 1 + random() % 3).text(18, 5, "2400");
        UsersSysHost(Bytes(0), sys);
        // These two replace the files UsersSysHost has just written, so they must follow it. Half
        // the user files are three whole records, 1200 bytes; the rest have any size up to 1299.
        Write("pcb/main/users", Noise(random, random() % 2 ? 1200 : random() % 1300));
        Write("node1/USERS.SYS", Noise(random, random() % 2 ? 285 : random() % 300));
        const bool kind1 = round % 2 == 0;
        // UsersSysHost left the path at USERS.SYS; even rounds turn it back to run the kind 1
        // reader.
        if (kind1) SessionInfo.DropFilePath = Upper(Path("node1/PCBOARD.SYS"));
        const DropFileResult read = kind1 ? ReadPcboardSys(state, kept) : ReadUsersSys(state, kept);
        // A refused file is a valid outcome, whatever the reason, and there is nothing to write
        // back.
        if (!read.Ok()) continue;
        // Every third round logs off. Since kinds alternate by twos, both writers get such rounds:
        // round 0 is kind 1 and round 3 kind 2.
        SessionInfo.LoggingOff = round % 3 == 0;
        const DropFileResult written = kind1 ? WritePcboardSysAt(state, kept.pcboard, ClockNow())
                                             : WriteUsersSysAt(state, kept.pcboard, ClockNow());
        if (!written.Ok()) {
            EXPECT_EQ(written.code, 6);
        }
        // Counts the rounds that reached a writer, those ending in an overflow included.
        ++writtenBack;
    }
    EXPECT_GT(writtenBack, 50);  // the noise reaches the writers, too
}

}  // namespace
