/*
 * Tests the JAM writer and reader on real files: layout, numbering, locking, undoing of failed
 * writes, refusal of damaged bases and recognition of repeated posts. Most tests post through the
 * fixture, change raw bytes at known offsets, post again and look at the result. Snapshot taken
 * before and after a refused post shows that the files did not change. Tests that need a lock held
 * elsewhere or a file size limit fork a child, since both belong to a process, and the child
 * reports through its exit status.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "jam_test_base.h"
#include "msgform/jam_format.h"
#include "msgform/jam_reader.h"

namespace {

TEST(JamCrc, IsZmodemCrc32WithoutTheFinalInversionOverLoweredAToZ) {
    // Digits are not changed by the lowering, so this value tests the checksum alone: the usual
    // result CBF43926h with its bits turned over, 340BC6D9h.
    EXPECT_EQ(JamCrc32("123456789"), ~0xCBF43926u);  // the CRC-32 check value, not inverted
    // With no bytes to take in, the starting value of all ones comes back unchanged.
    EXPECT_EQ(JamCrc32(""), 0xFFFFFFFFu);
    EXPECT_EQ(JamCrc32("Pat CALLER"), JamCrc32("pat caller"));
    EXPECT_NE(JamCrc32("\x8E"), JamCrc32("\x84"));  // only A-Z are lowered, not code page 437's Ä
}

// A base in the BBS's directory shared by its group (root:bbs 2775): a
// base made by a root-run poster must stay writable by the other nodes.
TEST_F(JamBase, ANewBaseInAGroupsDirectoryIsTheGroupsToWrite) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to give the directory another group";
    }
    constexpr gid_t Bbs = 4322;
    ASSERT_EQ(chown(dir.c_str(), 0, Bbs), 0);
    // The set-group-ID bit makes new files take the directory's group. It is set after chown,
    // because changing the owner may clear it.
    ASSERT_EQ(chmod(dir.c_str(), 02775), 0);
    // A mask of 022 would turn 0664 into 0644, so the writer has to see to the group's write bit
    // itself. The mask is the whole process's, so it is put back before an ASSERT can leave the
    // test.
    const mode_t oldMask = umask(022);
    const JamWriteResult r = Post("Pat Caller");
    umask(oldMask);
    ASSERT_TRUE(r.ok) << r.error;
    for (const char* ext : {".jhr", ".jdt", ".jdx", ".jlr"}) {
        struct stat st;
        ASSERT_EQ(stat((base + ext).c_str(), &st), 0) << ext;
        EXPECT_EQ(st.st_gid, Bbs) << ext;
        EXPECT_EQ(st.st_mode & 0777, 0664u) << ext;
    }
}

TEST_F(JamBase, ANewBaseGetsItsFourFilesAndEveryFieldInPlace) {
    JamWriteResult r = Post("Pat Caller", "NORVEX\rDentist\r", true);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.messageNumber, 1u);
    EXPECT_TRUE(Exists(".jlr"));
    EXPECT_EQ(Read(".jlr"), "");
    EXPECT_EQ(Read(".jdt"), "NORVEX\rDentist\r");

    const std::string jhr = Read(".jhr");
    // The least a base with one message can have: the block of 1024 bytes and the 76 fixed bytes
    // of a message header. The subfields come after that.
    ASSERT_GE(jhr.size(), 1024u + 76u);
    EXPECT_EQ(jhr.substr(0, 4), std::string("JAM\0", 4));
    EXPECT_EQ(U32(jhr, 4), 1700000000u);  // date created
    EXPECT_EQ(U32(jhr, 8), 1u);           // modification counter
    EXPECT_EQ(U32(jhr, 12), 1u);          // active messages
    EXPECT_EQ(U32(jhr, 16), 0xFFFFFFFFu); // no password
    EXPECT_EQ(U32(jhr, 20), 1u);          // base message number
    // The six fields above end at byte 24, and the remaining 1000 bytes of the block are reserved
    // and zero.
    EXPECT_EQ(jhr.substr(24, 1000), std::string(1000, '\0'));

    // The first message header follows the block directly. Offsets below are counted from it.
    const size_t h = 1024;
    EXPECT_EQ(jhr.substr(h, 4), std::string("JAM\0", 4));
    EXPECT_EQ(U16(jhr, h + 4), 1u);                    // revision
    EXPECT_EQ(U32(jhr, h + 8), jhr.size() - h - 76);   // subfield length
    EXPECT_EQ(U32(jhr, h + 16), 0xFFFFFFFFu);          // no MSGID
    EXPECT_EQ(U32(jhr, h + 20), 0xFFFFFFFFu);          // no REPLY
    EXPECT_EQ(U32(jhr, h + 36), JamLocalTime(1700000000));  // written
    EXPECT_EQ(U32(jhr, h + 40), 0u);                         // not received yet
    EXPECT_EQ(U32(jhr, h + 44), JamLocalTime(1700000000));  // processed
    EXPECT_EQ(U32(jhr, h + 48), 1u);                   // message number
    EXPECT_EQ(U32(jhr, h + 52), kJamMsgLocal | kJamMsgTypeLocal | kJamMsgPrivate);
    EXPECT_EQ(U32(jhr, h + 60), 0u);                   // text offset
    // "NORVEX\r" is 7 bytes and "Dentist\r" is 8.
    EXPECT_EQ(U32(jhr, h + 64), 15u);                  // text length
    // First subfield: the sender, id 2, length, bytes.
    EXPECT_EQ(U16(jhr, h + 76), 2u);
    // A subfield begins with 8 bytes: the id at 76 and the length at 80. Its data follow at 84,
    // without a closing NUL, so 16 is the bare length of the name.
    EXPECT_EQ(U32(jhr, h + 80), 16u);
    EXPECT_EQ(jhr.substr(h + 84, 16), "Norvex Reminders");

    const std::string jdx = Read(".jdx");
    // One index record: the CRC of the receiver's name in lower case, then the offset of the
    // message's header in .jhr.
    ASSERT_EQ(jdx.size(), 8u);
    EXPECT_EQ(U32(jdx, 0), JamCrc32("pat caller"));
    EXPECT_EQ(U32(jdx, 4), 1024u);
}

// The texts include one with two line ends and one that is empty, so neither trimming nor a
// missing text may pass unnoticed.
TEST_F(JamBase, MessagesReadBackWithTheirCountersNumbersAndTexts) {
    ASSERT_TRUE(Post("Pat Caller", "one\r", true).ok);
    ASSERT_TRUE(Post("ALL", "two\r\r", false).ok);
    JamWriteResult third = Post("JOHN DOE", "", true);
    ASSERT_TRUE(third.ok) << third.error;
    EXPECT_EQ(third.messageNumber, 3u);

    JamHeaderInfo info;
    std::vector<JamMessage> messages;
    std::string error;
    ASSERT_TRUE(ReadJamBase(base, info, messages, error)) << error;
    EXPECT_EQ(info.activeMsgs, 3u);
    EXPECT_EQ(info.modCounter, 3u);
    EXPECT_EQ(info.baseMsgNum, 1u);
    ASSERT_EQ(messages.size(), 3u);
    const char* receivers[] = {"Pat Caller", "ALL", "JOHN DOE"};
    const char* texts[] = {"one\r", "two\r\r", ""};
    for (int i = 0; i < 3; ++i) {
        const JamMessage& m = messages[i];
        EXPECT_EQ(m.number, uint32_t(i + 1));
        EXPECT_EQ(JamSubfieldText(m.header, kJamReceiverName), receivers[i]);
        EXPECT_EQ(JamSubfieldText(m.header, kJamSenderName), "Norvex Reminders");
        EXPECT_EQ(JamSubfieldText(m.header, kJamSubject), "Reminder");
        // The index carries the CRC of the same name that the header holds, which lets a reader
        // find a receiver's mail without opening each header.
        EXPECT_EQ(m.indexCrc, JamCrc32(receivers[i]));
        EXPECT_EQ(m.text, texts[i]);
        // Only the middle message was posted as public.
        EXPECT_EQ((m.header.attribute & kJamMsgPrivate) != 0, i != 1);
    }
}

TEST_F(JamBase, AnExistingBaseKeepsItsBaseNumberReservedBytesAndEmptySlots) {
    ASSERT_TRUE(Post("Pat").ok);
    ASSERT_TRUE(Post("Sam").ok);
    // As a packer leaves it: numbering from 500, the first message purged
    // (an empty index slot), one active message, a tool's reserved bytes.
    std::string jhr = Read(".jhr");
    // Byte 12 of the block counts the active messages, and byte 20 holds the number that belongs
    // to index slot 0.
    Set32(jhr, 12, 1);
    Set32(jhr, 20, 500);
    jhr[600] = 'R';
    // Index records are 8 bytes, so the second begins at 8 and its header offset stands at 12.
    const size_t second = U32(Read(".jdx"), 12);
    // A header must carry the base number plus its slot, here 500 + 1, or the base would be
    // refused as damaged.
    Set32(jhr, second + 48, 501);
    Write(".jhr", jhr);
    std::string jdx = Read(".jdx");
    // An index record with both halves FFFFFFFFh is an empty slot.
    Set32(jdx, 0, 0xFFFFFFFF);
    Set32(jdx, 4, 0xFFFFFFFF);
    Write(".jdx", jdx);

    JamWriteResult r = Post("Lee");
    ASSERT_TRUE(r.ok) << r.error;
    // An empty slot still uses up a number: the new message goes into slot 2, so 500 + 2 = 502.
    // Counting active messages instead would give 501, a number already taken.
    EXPECT_EQ(r.messageNumber, 502u);
    jhr = Read(".jhr");
    EXPECT_EQ(U32(jhr, 8), 3u);   // modification counter goes on
    EXPECT_EQ(U32(jhr, 12), 2u);  // active messages
    EXPECT_EQ(U32(jhr, 20), 500u);
    EXPECT_EQ(jhr[600], 'R');
    // Three records of 8 bytes; the empty slot is kept and not filled again.
    EXPECT_EQ(Read(".jdx").size(), 24u);
}

TEST_F(JamBase, TheModificationCounterWrapsToZero) {
    ASSERT_TRUE(Post("Pat").ok);
    std::string jhr = Read(".jhr");
    // The highest value 32 bits hold. The next post must carry it over to 0 and still succeed.
    Set32(jhr, 8, 0xFFFFFFFF);
    Write(".jhr", jhr);
    ASSERT_TRUE(Post("Pat").ok);
    EXPECT_EQ(U32(Read(".jhr"), 8), 0u);
}

TEST_F(JamBase, ANameLongerThanTheFormatAllowsIsCutTo100) {
    ASSERT_TRUE(Post(std::string(150, 'x')).ok);
    JamHeaderInfo info;
    std::vector<JamMessage> messages;
    std::string error;
    ASSERT_TRUE(ReadJamBase(base, info, messages, error)) << error;
    EXPECT_EQ(JamSubfieldText(messages[0].header, kJamReceiverName), std::string(100, 'x'));
    // The CRC has to be that of the name as stored, after the cut, or the index would not agree
    // with the header.
    EXPECT_EQ(messages[0].indexCrc, JamCrc32(std::string(100, 'x')));
}

TEST_F(JamBase, FilesAreFoundBlindToCase) {
    ASSERT_TRUE(Post("Pat").ok);
    // Turns MAIN into main on disk while base keeps the capitals, so the next post has to find
    // files whose names differ in case.
    for (const char* ext : {".jhr", ".jdt", ".jdx", ".jlr"})
        ASSERT_EQ(rename((base + ext).c_str(), (dir + "/main" + ext).c_str()), 0);
    JamWriteResult r = Post("Sam");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.messageNumber, 2u);
    EXPECT_FALSE(Exists(".jhr"));  // no second base beside the first
}

// Damage done to a sound base of two messages, and the words of the refusal.
struct Damage {
    const char* what;
    // A plain function pointer, so the lambdas capture nothing and reach the files only through t.
    void (*apply)(JamBase& t);
    const char* error;
};

TEST_F(JamBase, ANonJamOrDamagedBaseIsRefusedAndLeftByteForByte) {
    // The numbers are offsets into a base of two messages. A .jhr of 1100 bytes ends after the
    // first header's 76 fixed bytes, so its subfields are gone. Index byte 12 is the second
    // message's header offset, and 8 lies inside the 1024-byte block. In the first header, 1024 +
    // 8 is the length of its subfields, 1024 + 48 its message number and 1024 + 80 the length of
    // its first subfield. An active count of 3 exceeds the two indexed messages, and a base number
    // of FFFFFFFFh leaves no number for the second message.
    const Damage cases[] = {
        {"text file as headers", [](JamBase& t) { t.Write(".jhr", "Some sysop's notes\r\n"); },
         "not a JAM message base"},
        {"empty headers, texts present", [](JamBase& t) { t.Write(".jhr", ""); }, "not a JAM message base"},
        {"header block cut short", [](JamBase& t) { t.Write(".jhr", t.Read(".jhr").substr(0, 600)); },
         "cut short"},
        {"headers cut off", [](JamBase& t) { t.Write(".jhr", t.Read(".jhr").substr(0, 1100)); },
         "past the end of the header file"},
        {"index of a broken record", [](JamBase& t) { t.Write(".jdx", t.Read(".jdx") + "abc"); },
         "whole number of records"},
        {"last-read file broken", [](JamBase& t) { t.Write(".jlr", "12345"); }, "whole number of records"},
        {"index into the header block",
         [](JamBase& t) { std::string x = t.Read(".jdx"); Set32(x, 12, 8); t.Write(".jdx", x); },
         "into the header block"},
        {"index past the headers",
         [](JamBase& t) { std::string x = t.Read(".jdx"); Set32(x, 12, 0x7FFFFFF0); t.Write(".jdx", x); },
         "past the end"},
        {"header without signature",
         [](JamBase& t) { std::string x = t.Read(".jhr"); x[1024] = 'X'; t.Write(".jhr", x); },
         "no JAM signature on the header"},
        {"subfields too long",
         [](JamBase& t) { std::string x = t.Read(".jhr"); Set32(x, 1024 + 8, 0xFFFFFF00); t.Write(".jhr", x); },
         "subfields"},
        {"subfield past its header",
         [](JamBase& t) { std::string x = t.Read(".jhr"); Set32(x, 1024 + 80, 5000); t.Write(".jhr", x); },
         "runs past its header"},
        {"wrong message number",
         [](JamBase& t) { std::string x = t.Read(".jhr"); Set32(x, 1024 + 48, 7); t.Write(".jhr", x); },
         "carries number 7"},
        {"text past the text file", [](JamBase& t) { t.Write(".jdt", "x"); }, "past the end of the text file"},
        {"more active than indexed",
         [](JamBase& t) { std::string x = t.Read(".jhr"); Set32(x, 12, 3); t.Write(".jhr", x); },
         "counts 3 active"},
        {"numbers overflow",
         [](JamBase& t) { std::string x = t.Read(".jhr"); Set32(x, 20, 0xFFFFFFFF); t.Write(".jhr", x); },
         "4294967295"},
        {"headers missing, texts present", [](JamBase& t) { unlink((t.base + ".jhr").c_str()); },
         "is missing but"},
    };
    for (const Damage& d : cases) {
        // Each case starts from a fresh base of exactly two messages. In the first round there is
        // nothing to remove, so the result of unlink is ignored.
        for (const char* ext : {".jhr", ".jdt", ".jdx", ".jlr"}) unlink((base + ext).c_str());
        ASSERT_TRUE(Post("Pat", "first\r").ok);
        ASSERT_TRUE(Post("Sam", "second\r").ok);
        d.apply(*this);
        // Taken after the damage is done: the refused post must neither repair the files nor make
        // them worse.
        const auto before = Snapshot();
        JamWriteResult r = Post("Lee");
        EXPECT_FALSE(r.ok) << d.what;
        EXPECT_NE(r.error.find(d.error), std::string::npos) << d.what << ": " << r.error;
        EXPECT_EQ(Snapshot(), before) << d.what;
    }
}

TEST_F(JamBase, ARefusedBaseGetsNoMissingFilesCreated) {
    // Only the header file exists. The writer must judge it before it creates the three others, or
    // a refusal would leave stray files beside it.
    Write(".jhr", "not a base at all");
    JamWriteResult r = Post("Lee");
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(Exists(".jdt"));
    EXPECT_FALSE(Exists(".jdx"));
    EXPECT_FALSE(Exists(".jlr"));
    EXPECT_EQ(Read(".jhr"), "not a base at all");
}

TEST_F(JamBase, ADirectoryOrFifoInPlaceOfAFileIsRefusedWithoutHanging) {
    // Opening a FIFO in the ordinary way waits for another process at the other end, so a writer
    // that did not check the file type would hang here.
    ASSERT_EQ(mkfifo((base + ".jhr").c_str(), 0644), 0);
    EXPECT_NE(Post("Lee").error.find("not a plain file"), std::string::npos);
    unlink((base + ".jhr").c_str());
    ASSERT_EQ(mkdir((base + ".jdt").c_str(), 0755), 0);
    EXPECT_FALSE(Post("Lee").ok);
}

TEST_F(JamBase, AMissingDirectoryIsAClearError) {
    // A base is made of new files, but the directory for them is not created.
    base = dir + "/nowhere/MAIN";
    JamWriteResult r = Post("Lee");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("cannot create"), std::string::npos) << r.error;
}

// The parser meets every cut and many changed bytes of a real base: it
// answers, never reads outside its bytes (the sanitizer build checks that).
TEST_F(JamBase, TheReaderSurvivesEveryCutAndScrambledByte) {
    ASSERT_TRUE(Post("Pat", "first\r").ok);
    ASSERT_TRUE(Post("Sam", "second\r").ok);
    JamBaseImage sound;
    sound.jhr = Read(".jhr");
    sound.jdx = Read(".jdx");
    // The check needs only the length of the text file, to see that the texts lie inside it.
    sound.jdtSize = Read(".jdt").size();
    JamHeaderInfo info;
    std::vector<JamIndexRecord> index;
    std::string error;
    ASSERT_EQ(CheckJamBase(sound, info, index, error), JamCheck::kSound) << error;
    // Cut at each length from 0 to one byte short. None may pass as sound, because the last
    // header's subfields reach to the end of the file.
    for (size_t cut = 0; cut < sound.jhr.size(); ++cut) {
        JamBaseImage b = sound;
        b.jhr.resize(cut);
        EXPECT_NE(CheckJamBase(b, info, index, error), JamCheck::kSound) << cut;
    }
    // A fixed seed gives the same changes on each run, so a failure can be repeated.
    uint32_t seed = 12345;
    for (int round = 0; round < 20000; ++round) {
        JamBaseImage b = sound;
        for (int k = 0; k < 3; ++k) {
            seed = seed * 1103515245u + 12345u;
            // About one change in four goes to the index and the rest to the headers. Position and
            // new value come from different bits of the same number.
            std::string& target = (seed >> 7) % 4 == 0 ? b.jdx : b.jhr;
            target[(seed >> 9) % target.size()] = char(seed >> 20);
        }
        // The answer is not compared, because a changed byte may lie in the reserved area and
        // leave the base sound. The test is that the call returns without a bad access.
        CheckJamBase(b, info, index, error);
    }
}

TEST_F(JamBase, ALockedBaseIsWaitedForOrRefusedUntouched) {
    ASSERT_TRUE(Post("Pat").ok);
    // One pipe tells the parent that the lock is held, the other tells the holder to let go.
    int hold[2], release[2];
    ASSERT_EQ(pipe(hold), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t holder = fork();
    if (holder == 0) {  // another JAM program in the middle of a write
        // Opened in the child, since fcntl locks are not inherited through fork. The lock covers
        // the first byte of .jhr and falls when the holder exits.
        int fd = open((base + ".jhr").c_str(), O_RDWR);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_len = 1;
        fcntl(fd, F_SETLKW, &fl);
        char c = 'L';
        if (write(hold[1], &c, 1) != 1) _exit(1);
        if (read(release[0], &c, 1) != 1) _exit(1);
        _exit(0);
    }
    char c;
    // Blocks until the holder has its lock; without this the post below could run first and
    // succeed.
    ASSERT_EQ(read(hold[0], &c, 1), 1);

    const auto before = Snapshot();
    JamWriteResult refused = Post("Sam", "x\r", true, 0);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("locked"), std::string::npos) << refused.error;
    EXPECT_EQ(Snapshot(), before);

    // Waits in a second child, so that the parent can look at the base meanwhile. Up to 60 seconds
    // are allowed for the lock.
    pid_t waiter = fork();
    if (waiter == 0) _exit(Post("Sam", "x\r", true, 60).ok ? 0 : 1);
    usleep(200 * 1000);
    int status = 0;
    // With WNOHANG a result of 0 means that the child is still running, so it has neither posted
    // nor given up after 200 ms.
    EXPECT_EQ(waitpid(waiter, &status, WNOHANG), 0) << "posted through the lock";
    EXPECT_EQ(Snapshot(), before);
    // Sends one byte only, which is what the holder reads before it exits.
    ASSERT_EQ(write(release[1], "go", 1), 1);
    ASSERT_EQ(waitpid(waiter, &status, 0), waiter);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    waitpid(holder, nullptr, 0);
    // Pat's message and the waiter's; the refused post is not counted.
    EXPECT_EQ(U32(Read(".jhr"), 12), 2u);
}

TEST_F(JamBase, AWriteThatFailsHalfWayIsUndone) {
    ASSERT_TRUE(Post("Pat", "first\r").ok);
    const auto before = Snapshot();
    const size_t jhrSize = Read(".jhr").size();
    // A size limit applies to the whole process and a lowered hard limit may not be raised again,
    // so only a child gets it.
    pid_t child = fork();
    if (child == 0) {
        // The text still fits under the limit, the header no longer does.
        signal(SIGXFSZ, SIG_IGN);
        // Allows .jhr 10 more bytes, while a new header needs at least 76. The texts come to 6 + 7
        // = 13 bytes and fit. Exceeding the limit would normally kill the process by SIGXFSZ; with
        // the signal ignored, the write fails with an error that the writer can handle.
        struct rlimit limit {rlim_t(jhrSize + 10), rlim_t(jhrSize + 10)};
        setrlimit(RLIMIT_FSIZE, &limit);
        JamWriteResult r = Post("Sam", "second\r");
        _exit(!r.ok && r.error.find("cannot write") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The text had already been added when the header failed, so equal files mean that it was
    // taken off again.
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(JamBase, ANewBaseThatCannotBeWrittenLeavesNoFiles) {
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        // 100 bytes hold the text but not the header block of 1024, so the first post fails after
        // it has begun to make files.
        struct rlimit limit {100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(Post("Sam", "second\r").ok ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const char* ext : {".jhr", ".jdt", ".jdx", ".jlr"}) EXPECT_FALSE(Exists(ext)) << ext;
}

TEST_F(JamBase, AMessageThatWouldLeaveNoNextNumberIsRefusedAndTheBaseStillReads) {
    ASSERT_TRUE(Post("Pat").ok);
    // Numbering from FFFFFFFEh: the one message has it, the next would be
    // the last number of all.
    std::string jhr = Read(".jhr");
    Set32(jhr, 20, 0xFFFFFFFE);
    // The index gives the header's offset, and its number is 48 bytes in. It must be changed along
    // with the base number, or the post would be refused as damage and not for want of numbers.
    Set32(jhr, U32(Read(".jdx"), 4) + 48, 0xFFFFFFFE);
    Write(".jhr", jhr);
    const auto before = Snapshot();

    // The new message would get FFFFFFFFh, and the number after that no longer fits into 32 bits.
    EXPECT_FALSE(Post("Sam").ok);
    EXPECT_EQ(Snapshot(), before);
    JamHeaderInfo info;
    std::vector<JamMessage> messages;
    std::string error;
    ASSERT_TRUE(ReadJamBase(base, info, messages, error)) << error;
    EXPECT_EQ(messages.size(), 1u);
}

}  // namespace

namespace {

// What a first post cut short left behind before its header block: the
// files as they stood after the text, the header and the index.
TEST_F(JamBase, AFirstPostCutShortBeforeItsBlockLeavesABaseLaterPostsOpen) {
    ASSERT_TRUE(Post("Pat", "first\r").ok);
    const std::string jhr = Read(".jhr"), jdx = Read(".jdx"), jdt = Read(".jdt");
    // The block is written last, so a post stopped earlier leaves zeros where the block belongs.
    const std::string zeros(1024, '\0');
    // The first message counts only if its index record was written. In the first two cases the
    // leftover text and header belong to no slot, so the next post becomes message 1; in the third
    // it becomes message 2.
    const struct {
        const char* after;
        std::string jhr, jdx;
        size_t messagesBefore;
    } cases[] = {
        {"the text", "", "", 0},
        {"the header", zeros + jhr.substr(1024), "", 0},
        {"the index", zeros + jhr.substr(1024), jdx, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        // Puts back three files for each case, because the post of the round before has changed
        // them. The .jlr file stays empty throughout.
        Write(".jhr", c.jhr);
        Write(".jdx", c.jdx);
        Write(".jdt", jdt);
        JamWriteResult r = Post("Sam", "second\r");
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.messageNumber, c.messagesBefore + 1);
        JamHeaderInfo info;
        std::vector<JamMessage> messages;
        std::string error;
        ASSERT_TRUE(ReadJamBase(base, info, messages, error)) << error;
        ASSERT_EQ(messages.size(), c.messagesBefore + 1);
        EXPECT_EQ(messages.back().text, "second\r");
        EXPECT_EQ(info.activeMsgs, c.messagesBefore + 1);
        // The zeroed block had no date, so the later post has to fill in a whole block and not
        // only raise its counters.
        EXPECT_EQ(info.dateCreated, 1700000000u);
    }
}

TEST_F(JamBase, ALinkPlantedAsABaseFileIsNeverFollowed) {
    ASSERT_TRUE(Post("Pat").ok);
    const std::string target = dir + "/elsewhere";
    for (const char* ext : {".jdt", ".jdx", ".jlr", ".jhr"}) {
        SCOPED_TRACE(ext);
        // The link's target is an exact copy of the real file, so the contents give no cause for
        // refusal and only the link itself can.
        std::ofstream(target, std::ios::binary | std::ios::trunc) << Read(ext);
        const std::string saved = Read(ext);
        const std::string path = base + ext;
        ASSERT_EQ(rename(path.c_str(), (path + ".real").c_str()), 0);
        ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
        JamWriteResult r = Post("Sam");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("symbolic link"), std::string::npos) << r.error;
        std::ifstream in(target, std::ios::binary);
        std::stringstream now;
        now << in.rdbuf();
        // Shows that nothing was written through the link.
        EXPECT_EQ(now.str(), saved);
        unlink(path.c_str());
        // Puts the real file back, so that the next round replaces one file in an otherwise sound
        // base.
        ASSERT_EQ(rename((path + ".real").c_str(), path.c_str()), 0);
    }
    // Nor a dangling one where a new base's file would go.
    for (const char* ext : {".jhr", ".jdt", ".jdx", ".jlr"}) unlink((base + ext).c_str());
    // Opening a dangling link to create a file would make its target, here outside the base. The
    // post must fail and the target must still not exist.
    ASSERT_EQ(symlink((dir + "/planted").c_str(), (base + ".jdt").c_str()), 0);
    EXPECT_FALSE(Post("Sam").ok);
    EXPECT_FALSE(std::ifstream(dir + "/planted").good());
}

TEST_F(JamBase, AnOccurrenceAlreadyAmongTheLastMessagesIsNotWrittenAgain) {
    ASSERT_TRUE(Post("Sam").ok);  // a message of another program, without a MSGID
    JamWriteResult first = PostOccurrence("20260305-0123456789abcdef");
    ASSERT_TRUE(first.ok) << first.error;
    EXPECT_FALSE(first.repeat);
    ASSERT_TRUE(PostOccurrence("20260305-fedcba9876543210", "Lee").ok);

    JamHeaderInfo info;
    std::vector<JamMessage> messages;
    std::string error;
    ASSERT_TRUE(ReadJamBase(base, info, messages, error)) << error;
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(JamSubfieldText(messages[1].header, kJamMsgId), "20260305-0123456789abcdef");
    // JamCrc32 lowers A to Z, so ids that differ only in case share this CRC. The last check of
    // this test can hold only if the id itself is compared as well.
    EXPECT_EQ(messages[1].header.msgIdCrc, JamCrc32("20260305-0123456789abcdef"));
    EXPECT_EQ(JamSubfieldText(messages[0].header, kJamMsgId), "");

    const auto before = Snapshot();
    // A repeat counts as success: ok is set, repeat tells it from a new message, and the number is
    // that of the message already there.
    JamWriteResult again = PostOccurrence("20260305-0123456789abcdef");
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_TRUE(again.repeat);
    EXPECT_EQ(again.messageNumber, first.messageNumber);
    EXPECT_EQ(Snapshot(), before);  // not even the header block changed
    // The same id differing in case only is another occurrence.
    EXPECT_FALSE(PostOccurrence("20260305-0123456789ABCDEF").repeat);
}

TEST_F(JamBase, TheLookForARepeatIsBoundedToTheLastMessages) {
    ASSERT_TRUE(PostOccurrence("old-one").ok);
    // One message with the id and kJamRepeatLookBack - 1 after it leave the first just inside the
    // range searched.
    for (uint32_t i = 0; i < kJamRepeatLookBack - 1; ++i) ASSERT_TRUE(Post("Sam").ok);
    EXPECT_TRUE(PostOccurrence("old-one").repeat);  // the 256th from the end
    // The repeat above wrote nothing, so this single post is what pushes the old message out of
    // range.
    ASSERT_TRUE(Post("Sam").ok);
    JamWriteResult late = PostOccurrence("old-one");  // now out of sight: posted again
    ASSERT_TRUE(late.ok) << late.error;
    EXPECT_FALSE(late.repeat);
    // The message with the id, the posts in the loop and the one after it make kJamRepeatLookBack
    // + 1, so the late one gets the next number.
    EXPECT_EQ(late.messageNumber, kJamRepeatLookBack + 2);
}

}  // namespace
