/*
 * Checks the steps that bring a reminder into a Synchronet message base: finding the receiver in
 * user.tab, asking msgs.ini whether a sub-board exists, and building the smbutil command line. The
 * lookups run on small files written into a scratch directory, while the argument tests read no
 * files and give the user by hand. A file that cannot be read has a result of its own, so it is
 * told apart from a missing user or sub-board.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "msgform/synchronet_target.h"
#include "tests/fakes/scratch_dir.h"

namespace {

// One user.tab line as Synchronet writes it: tab-separated fields, padded
// with tabs to 999 characters and ended by LF.
std::string UserLine(unsigned number, const std::string& alias, const std::string& name,
                     const char* misc) {
    // Counted from 0, number, alias, real name and alias again are fields 0 to 3. The twelve tabs
    // of the loop open the empty fields 4 to 15, which puts misc in field 16; one tab more or less
    // would move the flags.
    std::string line = std::to_string(number) + "\t" + alias + "\t" + name + "\t" + alias;
    for (int field = 4; field < 16; ++field) line += "\t";
    line += std::string("\t") + misc + "\t0\t0\t24\t80\t";
    line.resize(999, '\t');
    return line + "\n";
}

class SynchronetUsers : public ScratchDirTest {
public:
    std::string userTab;
    void SetUp() override {
        ScratchDirTest::SetUp();
        userTab = dir + "/user.tab";
        // Misc 1 marks a deleted user and 40 an inactive one; 4000 on user 5 is neither and must
        // not hide him. The temporary stream closes at the end of the statement, so the file is
        // complete before a lookup opens it.
        std::ofstream(userTab, std::ios::binary)
            << UserLine(1, "Sysop", "Sam Sysop", "0") << UserLine(2, "Gone", "Pat Caller", "1")
            << UserLine(3, "Idle", "Pat Caller", "40") << UserLine(4, "Patsy", "Pat Caller", "0")
            << UserLine(5, "Pat Caller", "Patricia Other", "4000")
            << UserLine(6, "Dr. Who", "Jon Pertwee-Smith", "0");
    }
};

TEST_F(SynchronetUsers, AliasFirstThenRealNameSkippingDeletedAndInactiveUsers) {
    const struct {
        const char* name;
        unsigned number;
        const char* alias;
    } cases[] = {
        {"SYSOP", 1, "Sysop"},
        {"sam sysop", 1, "Sysop"},
        // users 2 and 3 are deleted and inactive; user 5's alias wins over 4's real name
        {"PAT CALLER", 5, "Pat Caller"},
        {"Patricia Other", 5, "Pat Caller"},
        {"patsy", 4, "Patsy"},
        // letters and digits alone count, as Synchronet matches them
        {"DR WHO", 6, "Dr. Who"},
        {"drwho", 6, "Dr. Who"},
        {"JON PERTWEE SMITH", 6, "Dr. Who"},
    };
    for (const auto& c : cases) {
        SynchronetUser user;
        std::string error;
        ASSERT_EQ(FindSynchronetUser(userTab, c.name, user, error), UserSearch::Found)
            << c.name << ": " << error;
        EXPECT_EQ(user.number, c.number) << c.name;
        EXPECT_EQ(user.alias, c.alias) << c.name;
    }
    SynchronetUser user;
    std::string error;
    EXPECT_EQ(FindSynchronetUser(userTab, "...", user, error), UserSearch::NoSuchUser)
        << "no letters match no one";
    // The whole name must match: "drwhom" only begins with the "drwho" of user 6.
    EXPECT_EQ(FindSynchronetUser(userTab, "Dr Whom", user, error), UserSearch::NoSuchUser);
    // User 2 does have this alias but is deleted, so he is reported like a name nobody has.
    EXPECT_EQ(FindSynchronetUser(userTab, "Gone", user, error), UserSearch::NoSuchUser);
    EXPECT_EQ(error, "no Synchronet user named \"Gone\" in " + userTab);
    EXPECT_EQ(FindSynchronetUser(dir + "/none.tab", "Sysop", user, error), UserSearch::CannotRead);
    EXPECT_EQ(error, "cannot read " + dir + "/none.tab");
}

TEST_F(SynchronetUsers, SysopWithNoUserOfThatNameIsUserOne) {
    std::ofstream(userTab, std::ios::binary | std::ios::trunc)
        << UserLine(1, "Big Boss", "Sam Owner", "0") << UserLine(2, "Pat", "Pat Caller", "0");
    SynchronetUser user;
    std::string error;
    // No alias or real name here is Sysop, so the name falls back to user 1, whatever its case and
    // the spaces around it.
    for (const char* name : {"SYSOP", "sysop", " Sysop "}) {
        ASSERT_EQ(FindSynchronetUser(userTab, name, user, error), UserSearch::Found) << name;
        EXPECT_EQ(user.number, 1u);
        EXPECT_EQ(user.alias, "Big Boss");
    }
    // A user who is called Sysop is that user; a deleted user 1 is nobody's.
    std::ofstream(userTab, std::ios::binary | std::ios::trunc)
        << UserLine(1, "Big Boss", "Sam Owner", "1") << UserLine(2, "Pat", "Sysop", "0");
    ASSERT_EQ(FindSynchronetUser(userTab, "SYSOP", user, error), UserSearch::Found);
    EXPECT_EQ(user.number, 2u);
    std::ofstream(userTab, std::ios::binary | std::ios::trunc) << UserLine(1, "Big Boss", "Sam Owner", "1");
    EXPECT_EQ(FindSynchronetUser(userTab, "SYSOP", user, error), UserSearch::NoSuchUser);
}

TEST_F(SynchronetUsers, SubBoardsAreKnownByGroupPrefixAndCodeFromMsgsIni) {
    SynchronetSettings settings;
    settings.data = dir + "/data";
    std::string error;
    // No ctrl directory exists yet, so the answer is CannotTell and not No. With settings.ctrl
    // left unset, msgs.ini is looked for in the ctrl directory beside data/.
    EXPECT_EQ(SynchronetSubBoardKnown(settings, "LOCAL-GENERAL", error), SubBoardKnown::CannotTell);
    ASSERT_EQ(std::system(("mkdir '" + dir + "/ctrl'").c_str()), 0);
    std::ofstream(dir + "/ctrl/msgs.ini", std::ios::binary)
        << "settings=0xffff0000\r\n[mail]\r\n\tmax_crcs=100\r\n[grp:Local]\r\n\tcode_prefix=LOCAL-\r\n"
           "[grp:DOVE-Net]\r\n\tcode_prefix=DOVE-\r\n[sub:Local:GENERAL]\r\n\tname=General\r\n"
           "[sub:DOVE-Net:ADS]\r\n\tname=Ads\r\n";
    const struct {
        const char* where;
        SubBoardKnown known;
    } cases[] = {
        {"local-general", SubBoardKnown::Yes},
        {"DOVE-ADS", SubBoardKnown::Yes},
        {"GENERAL", SubBoardKnown::No},
        {"dove-general", SubBoardKnown::No},
        {"/elsewhere/subs/x", SubBoardKnown::CannotTell},
    };
    // A sub-board's full code is its group's code_prefix joined to its own code: LOCAL- and
    // GENERAL give LOCAL-GENERAL, compared without case. GENERAL alone lacks the prefix, and
    // dove-general joins a prefix to another group's code, so both are No.
    for (const auto& c : cases)
        EXPECT_EQ(SynchronetSubBoardKnown(settings, c.where, error), c.known) << c.where;
    // The loop ended on a path, so the question is asked again to have error speak of GENERAL.
    SynchronetSubBoardKnown(settings, "GENERAL", error);
    EXPECT_EQ(error, "Synchronet has no sub-board \"GENERAL\" (" + dir + "/ctrl/msgs.ini)");
    settings.ctrl = dir + "/elsewhere";  // set apart from data/: no file there
    EXPECT_EQ(SynchronetSubBoardKnown(settings, "GENERAL", error), SubBoardKnown::CannotTell);
}

ReminderPost Post(bool isPrivate, const std::string& receiver, const std::string& letter) {
    ReminderPost post;
    post.isPrivate = isPrivate;
    post.receiver = receiver;
    post.letterPath = letter;
    return post;
}

TEST(SmbutilArguments, PrivateMailByUserNumberPublicIntoTheSubBoard) {
    SynchronetSettings settings;
    settings.data = "/sbbs/data/";
    MessageTarget target{TargetKind::Synchronet, "General"};
    SynchronetUser user{4, "Patsy"};
    std::vector<std::string> args;
    std::string error;
    setenv("TZ", "UTC0", 1);
    tzset();
    // Private mail takes its recipient from user, not from the post: PAT CALLER goes out as
    // -tPatsy with -u4. It goes to data/mail although target names a sub-board, and the slash at
    // the end of settings.data is not doubled.
    ASSERT_TRUE(SmbutilArguments(settings, target, Post(true, "PAT CALLER", "REMINDER.OUT"), user,
                                 args, error));
    EXPECT_EQ(args, (std::vector<std::string>{"-z+0000", "-tPatsy", "-fNorvex Reminders", "-sReminder",
                                              "-u4", "-e0", "-i", "eREMINDER.OUT", "/sbbs/data/mail"}));
    ASSERT_TRUE(SmbutilArguments(settings, target, Post(false, "ALL", "REMINDER.OUT"), user, args,
                                 error));
    // Sub-board files carry the internal code in lower case; -i lets the
    // same monthly text in again, in mail too.
    EXPECT_EQ(args, (std::vector<std::string>{"-z+0000", "-tALL", "-fNorvex Reminders", "-sReminder", "-i",
                                              "iREMINDER.OUT", "/sbbs/data/subs/general"}));
    // smbutil would take any zone outside the US for UTC: the offset is given.
    for (const auto& [zone, word] : {std::pair{"CET-1", "-z+0100"}, std::pair{"IST-5:30", "-z+0530"},
                                     std::pair{"NST3:30", "-z-0330"}}) {
        // TZ counts hours west of Greenwich, so CET-1 is one hour ahead of UTC and becomes +0100,
        // while NST3:30 is behind and becomes -0330. tzset makes the C library take up the new
        // value.
        setenv("TZ", zone, 1);
        tzset();
        ASSERT_TRUE(SmbutilArguments(settings, target, Post(false, "ALL", "r.out"), user, args, error));
        EXPECT_EQ(args.front(), word) << zone;
    }
    unsetenv("TZ");
    tzset();
    target.where = "/elsewhere/subs/Local";  // a path stays as written
    ASSERT_TRUE(SmbutilArguments(settings, target, Post(false, "ALL", "r.out"), user, args, error));
    EXPECT_EQ(args.back(), "/elsewhere/subs/Local");
}

TEST(SmbutilArguments, WordsSmbutilWouldCutAreRefused) {
    SynchronetSettings settings;
    settings.data = "/d";
    MessageTarget target{TargetKind::Synchronet, "general"};
    std::vector<std::string> args;
    std::string error;
    const std::string fits(kSmbutilWordMax - 1, 'L');  // with the command letter: 127
    // fits has 126 letters, and the command letter i before it makes a word of 127, the longest
    // allowed. One more L makes 128 and is refused; error shows the path without its command
    // letter.
    EXPECT_TRUE(SmbutilArguments(settings, target, Post(false, "ALL", fits), {}, args, error));
    EXPECT_FALSE(SmbutilArguments(settings, target, Post(false, "ALL", fits + "L"), {}, args, error));
    EXPECT_EQ(error, "path too long for smbutil (127 characters): " + fits + "L");
    // The limit holds for the base path too: a slash and 127 letters make 128, one too many.
    target.where = "/" + std::string(kSmbutilWordMax, 'b');
    EXPECT_FALSE(SmbutilArguments(settings, target, Post(false, "ALL", "r.out"), {}, args, error));
}

}  // namespace
