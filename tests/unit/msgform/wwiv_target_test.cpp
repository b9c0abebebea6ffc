/*
 * Checks the WWIV side: finding a receiver in user.lst, recounting waiting mail from email.dat,
 * looking up a sub in subs.json, and building the wwivutil arguments and the letter text. The
 * fixture writes small binary files, so the offsets in the helpers must agree with those the
 * tested code reads. A user's number is the index of his record; FindWwivUser yields it, and
 * RecountWwivMailWaiting and WwivutilArguments take it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "msgform/wwiv_target.h"
#include "tests/fakes/scratch_dir.h"

namespace {

// One user.lst record as WWIV writes it: the handle (upper case) at 0, the
// real name at 31, the deleted/inactive flags at 576, mail waiting at 628.
std::string UserRecord(const std::string& handle, const std::string& realName, int inact) {
    // Starting from zeros leaves the handle ended by a NUL as long as it stays under 31
    // characters; a longer one would run on into the real name.
    std::string record(kWwivUserRecord, '\0');
    record.replace(0, handle.size(), handle);
    record.replace(31, realName.size(), realName);
    record[576] = char(inact);
    return record;
}

// One data/email.dat header: 100 bytes, the recipient's system and user number at 87 and 89.
std::string MailRecord(unsigned toSystem, unsigned toUser) {
    std::string record(100, '\0');
    // Low byte first: system 12 is stored as 12, 0.
    record[87] = char(toSystem), record[88] = char(toSystem >> 8);
    record[89] = char(toUser), record[90] = char(toUser >> 8);
    return record;
}

class WwivData : public ScratchDirTest {
public:
    std::string userList;
    void SetUp() override {
        ScratchDirTest::SetUp();
        userList = dir + "/user.lst";
        // Records count from 0, so THE SYSOP is user 1 and the cut record at the end stands where
        // user 8 would be.
        std::ofstream(userList, std::ios::binary)
            << std::string(kWwivUserRecord, '\0')  // record 0 belongs to no user
            << UserRecord("THE SYSOP", "Sam Sysop", 0) << UserRecord("OLD PAT", "Pat Caller", 1)
            << UserRecord("PATSY", "Pat Caller", 2)  // inactive: still reachable
            << UserRecord("PAT CALLER", "Patricia Other", 0)
            << UserRecord("GONE", "Gone Caller", 1)
            << UserRecord("FULL NAME", "Twenty Letters Names", 0)
            << UserRecord("NOREAL", "", 0)  // no real name: an empty one finds nobody
            << std::string(100, 'x');  // a record cut short is no user
    }
    unsigned char Waiting(unsigned number) {
        // Opened anew on each call, so it sees the count the last recount wrote.
        std::ifstream in(userList, std::ios::binary);
        in.seekg(std::streamoff(number * kWwivUserRecord + 628));
        return static_cast<unsigned char>(in.get());
    }
};

TEST_F(WwivData, RealNameFirstThenHandleSkippingDeletedUsers) {
    const struct {
        const char* name;
        unsigned number;
    } cases[] = {
        {"Sam Sysop", 1},
        {"the sysop", 1},
        // user 2 is deleted; user 3 has the real name before user 4's handle
        {"PAT CALLER", 3},
        {"patsy", 3},
        {"Patricia Other", 4},
        {"Twenty Letters Names", 6},
        {"noreal", 7},
        {"SYSOP", 1},  // no user of that name: the sysop
        {" Sysop ", 1},
    };
    for (const auto& c : cases) {
        unsigned number = 0;
        std::string error;
        ASSERT_EQ(FindWwivUser(userList, c.name, number, error), WwivLookup::Found)
            << c.name << ": " << error;
        EXPECT_EQ(number, c.number) << c.name;
    }
    unsigned number = 0;
    std::string error;
    for (const char* gone : {"Gone Caller", "GONE", "Old Pat", ""}) {
        EXPECT_EQ(FindWwivUser(userList, gone, number, error), WwivLookup::NoSuchUser) << gone;
    }
    // The empty name came last in the loop, so error still speaks of it; it must not match the
    // empty real name of user 7.
    EXPECT_EQ(error, "no WWIV user named \"\" in " + userList);
    EXPECT_EQ(FindWwivUser(dir + "/none.lst", "Sam Sysop", number, error), WwivLookup::Unreadable);
    EXPECT_EQ(error, "cannot read " + dir + "/none.lst");
}

TEST_F(WwivData, MailWaitingIsTheMailEmailDatHoldsForTheUser) {
    std::ofstream(dir + "/email.dat", std::ios::binary)
        << MailRecord(0, 3) << MailRecord(0, 4) << MailRecord(0, 3)
        << MailRecord(12, 3)  // to user 3 of another system
        << MailRecord(0, 0)   // a deleted slot
        << MailRecord(0, 3);
    std::string error;
    // Four records are addressed to a user 3, but the one for system 12 is left out, which makes
    // 3.
    ASSERT_TRUE(RecountWwivMailWaiting(dir, 3, error)) << error;
    EXPECT_EQ(Waiting(3), 3);
    EXPECT_EQ(Waiting(4), 0);  // only his record is touched
    ASSERT_TRUE(RecountWwivMailWaiting(dir, 4, error)) << error;
    EXPECT_EQ(Waiting(4), 1);
    // Place 8 holds only 100 bytes, so it ends before the mail count at 628 and there is nothing
    // to update.
    EXPECT_FALSE(RecountWwivMailWaiting(dir, 8, error));  // the cut record
    EXPECT_FALSE(RecountWwivMailWaiting(dir + "/nowhere", 3, error));
}

ReminderPost Post(bool isPrivate, const std::string& receiver) {
    ReminderPost post;
    post.isPrivate = isPrivate;
    post.receiver = receiver;
    return post;
}

TEST(WwivutilArguments, PublicIntoTheSubPrivateAsEmailToTheNumber) {
    WwivSettings settings;
    settings.bbsdir = "/srv/wwiv";
    const MessageTarget target{TargetKind::Wwiv, "GENERAL"};
    // The user number is 0 because a public post does not use it: --to takes the receiver's name,
    // and the sub and the letter's path come last.
    EXPECT_EQ(WwivutilArguments(settings, target, Post(false, "ALL"), 0, "/tmp/l.txt"),
              (std::vector<std::string>{"--bbsdir=/srv/wwiv", "messages", "post", "--title=Reminder",
                                        "--from=Norvex Reminders", "--to=ALL", "GENERAL",
                                        "/tmp/l.txt"}));
    // wwivutil's help swaps them: --from is the name, --from_usernum the number.
    EXPECT_EQ(WwivutilArguments(settings, target, Post(true, "PAT CALLER"), 3, "/tmp/l.txt"),
              (std::vector<std::string>{"--bbsdir=/srv/wwiv", "email", "add", "--title=Reminder",
                                        "--from_usernum=1", "--from=Norvex Reminders", "--to=3",
                                        "/tmp/l.txt"}));
}

TEST(WwivLetter, LineFeedsOnlyAndCodePage437Kept) {
    // The carriage return goes but the blank after it stays, and the three bytes above 0x7F pass
    // through unconverted. Each line gets its LF, the last one too.
    EXPECT_EQ(WwivLetter({"NORVEX", "\xC9\xCD\xBB box", "", "stray\r CR", "* NORVEX *"}),
              "NORVEX\n\xC9\xCD\xBB box\n\nstray CR\n* NORVEX *\n");
    EXPECT_EQ(WwivLetter({}), "");
}

TEST(WwivDataDir, DataOfTheBbsUnlessNamed) {
    WwivSettings settings;
    settings.bbsdir = "/srv/wwiv/";
    EXPECT_EQ(WwivDataDir(settings), "/srv/wwiv/data");
    settings.data = "/elsewhere/data";
    EXPECT_EQ(WwivDataDir(settings), "/elsewhere/data");
}

}  // namespace

namespace {

TEST_F(WwivData, SubsByTheirFileNameBlindToCase) {
    WwivSettings settings;
    settings.data = dir;
    const std::string subs = dir + "/subs.json";
    std::string error;
    EXPECT_EQ(WwivSubKnown(settings, "GENERAL", error), WwivSub::CannotTell);  // no file
    // Line breaks around the colon are legal JSON, so the search for a filename must bear them.
    std::ofstream(subs) << "{\"subs\": [{\"name\": \"General\",\n \"filename\" :\n \"GENERAL\"},"
                           " {\"name\": \"Local\", \"filename\": \"LOCAL\"}]}";
    EXPECT_EQ(WwivSubKnown(settings, "general", error), WwivSub::Yes);
    EXPECT_EQ(WwivSubKnown(settings, "LOCAL", error), WwivSub::Yes);
    // The whole file name must match; Gen is only the start of GENERAL.
    EXPECT_EQ(WwivSubKnown(settings, "Gen", error), WwivSub::No);
    EXPECT_EQ(error, "WWIV has no sub \"Gen\" in " + subs);
    std::ofstream(subs) << "{\"subs\": [{\"name\": \"General\"}]}";  // a layout we cannot read
    // With no filename in the list nothing can be compared, so the answer is CannotTell; No would
    // deny a sub that may exist.
    EXPECT_EQ(WwivSubKnown(settings, "GENERAL", error), WwivSub::CannotTell);
}

}  // namespace
