/*
 * Runs CheckMessageBases over a scratch tree that holds working and broken bases of three kinds:
 * JAM, ENiGMA½ and Synchronet. The fixture builds the tree in SetUp, Targets turns configuration
 * lines into parsed targets with the scratch path put in, and Check joins the two and returns one
 * BaseCheck for a base. Shell scripts stand in for node and smbutil, so neither program has to be
 * installed. The tests then compare the base's name, its verdict and a fragment of its text, the
 * order of the results, and where a bare name is sought.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "msgform/base_check.h"
#include "tests/fakes/scratch_dir.h"

namespace {

// A machine with one of each kind of base: JAM bases in msgs/, an ENiGMA½
// whose tool lists one area, a Synchronet data directory with one sub-board.
class BaseCheckTest : public ScratchDirTest {
public:
    void SetUp() override {
        // Goes first because the lines below build their paths from dir.
        ScratchDirTest::SetUp();
        // mkdir makes one level only, so a parent stands before its children in this list.
        for (const char* sub : {"/msgs", "/enigma", "/enigma/db", "/sbbs", "/sbbs/subs", "/sbbs/user",
                                "/sbbs/ctrl"})
            mkdir((dir + sub).c_str(), 0755);
        // The length is given because a plain literal would end at its NUL. 4 signature bytes and
        // 1020 zeros make 1024, the size of a JAM header block, so this is a base without
        // messages.
        Write("/msgs/MAIN.jhr", std::string("JAM\0", 4) + std::string(1020, '\0'));
        Write("/msgs/NOTJAM.jhr", "this is text");
        Write("/enigma/oputil.js", "");
        // Stands in for node: lists areas as `oputil.js mb list-confs --areas` does.
        Write("/enigma/node", "#!/bin/sh\nprintf 'local - Local\\n  local_general - General\\n'\n");
        chmod((dir + "/enigma/node").c_str(), 0755);
        // Holds the tables message and message_fts. The second database below is valid SQLite but
        // has neither, which the case of another program's database relies on.
        Database(dir + "/enigma/db/message.sqlite3",
                 "CREATE TABLE message (message_id INTEGER PRIMARY KEY);"
                 "CREATE TABLE message_fts (docid);");
        Database(dir + "/enigma/other.sqlite3", "CREATE TABLE users (id);");
        Write("/sbbs/smbutil", "#!/bin/sh\nexit 0\n");
        chmod((dir + "/sbbs/smbutil").c_str(), 0755);
        Write("/sbbs/subs/general.shd", "SHD\x1a");
        // Gives the data directory @/sbbs its users. The last case of the table names a data
        // directory without them and expects a warning instead of Ok.
        Write("/sbbs/user/user.tab", "");
        // Lists GENERAL but no sub-board "other", so with synchronet.ctrl set the fault is
        // reported from this file and not as a missing .shd.
        Write("/sbbs/ctrl/msgs.ini", "[grp:Local]\n\tcode_prefix=\n[sub:Local:GENERAL]\n");
    }

    // The name must begin with a slash, as it is joined straight to dir. Binary mode keeps NULs
    // and line ends as given.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir + name, std::ios::binary) << bytes;
    }
    // A failed ASSERT leaves only this function; SetUp goes on, with the failure recorded.
    static void Database(const std::string& path, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // The configuration's lines with @ standing for the scratch directory.
    MsgformTargets Targets(std::vector<std::string> lines) {
        // Searches from the start again after each replacement until no @ is left, so dir itself
        // must not contain an @ or the loop would not end. The lines are a copy, so the caller's
        // table keeps its @ signs.
        for (std::string& line : lines)
            for (size_t at; (at = line.find('@')) != std::string::npos;) line.replace(at, 1, dir);
        MsgformTargets targets;
        std::string error;
        EXPECT_TRUE(ParseMsgformTargets(lines, targets, error)) << error;
        return targets;
    }
    std::vector<BaseCheck> Check(const std::vector<std::string>& lines, const std::string& named = "") {
        BaseCheckOptions options;
        options.named = named;
        // A named variable and not a temporary, so that the characters behind c_str() last until
        // the check has returned.
        const std::string bases = dir + "/msgs";
        options.baseDir = bases.c_str();
        return CheckMessageBases(Targets(lines), options);
    }
};

// The data directory named here is not created by SetUp. The @ signs must stay in the list,
// because dir is not known yet when this constant is built.
const std::vector<std::string> kTools = {
    "enigma.oputil = @/enigma/oputil.js", "enigma.node = @/enigma/node",
    "synchronet.smbutil = @/sbbs/smbutil", "synchronet.data = @/sbbs/data-is-here"};

// Takes the first list by value and appends to that copy, so one list of tool lines can serve many
// cases.
std::vector<std::string> With(std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

TEST_F(BaseCheckTest, EachKindReachableOrTheFaultNamed) {
    // Differs from kTools in the last line only: here the data directory exists and has users.
    const std::vector<std::string> tools = {
        "enigma.oputil = @/enigma/oputil.js", "enigma.node = @/enigma/node",
        "synchronet.smbutil = @/sbbs/smbutil", "synchronet.data = @/sbbs"};
    // The field says is a fragment to be found in the result's text. It is a std::string because
    // many fragments contain dir, known only at run time.
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        BaseVerdict verdict;
        std::string says;
    } const cases[] = {
        {"JAM base of MSGFORM_BASEDIR", {"B = jam:MAIN"}, BaseVerdict::Ok, "JAM base " + dir + "/msgs/MAIN.jhr"},
        {"JAM base by path", {"B = jam:@/msgs/MAIN"}, BaseVerdict::Ok, "JAM base " + dir + "/msgs/MAIN.jhr"},
        {"JAM base yet to be made", {"B = jam:@/msgs/NEW"}, BaseVerdict::Warn,
         "/msgs/NEW.jhr: none yet; msgform makes it at the first posting"},
        {"JAM base in no directory", {"B = jam:@/gone/OLD"}, BaseVerdict::Fail,
         "/gone cannot take one (No such file or directory)"},
        {"not a JAM base", {"B = jam:@/msgs/NOTJAM"}, BaseVerdict::Fail, "is not a JAM base"},
        {"ENiGMA area", With(tools, {"B = enigma:local_general"}), BaseVerdict::Ok,
         "ENiGMA area local_general of " + dir + "/enigma/db/message.sqlite3"},
        {"ENiGMA area it lacks", With(tools, {"B = enigma:local_other"}), BaseVerdict::Fail,
         "ENiGMA has no message area \"local_other\""},
        {"ENiGMA without oputil", {"B = enigma:local_general"}, BaseVerdict::Fail,
         "does not say where oputil.js lies"},
        {"ENiGMA oputil not there", {"B = enigma:local_general", "enigma.oputil = @/none/oputil.js"},
         BaseVerdict::Fail, "no " + dir + "/none/oputil.js"},
        {"ENiGMA database of another program",
         With(tools, {"B = enigma:local_general", "enigma.database = @/enigma/other.sqlite3"}),
         BaseVerdict::Fail, "is no ENiGMA message database"},
        {"Synchronet sub-board", With(tools, {"B = synchronet:GENERAL"}), BaseVerdict::Ok,
         "Synchronet sub-board GENERAL " + dir + "/sbbs/subs/general.shd through " + dir +
             "/sbbs/smbutil"},
        {"Synchronet sub-board it lacks", With(tools, {"B = synchronet:other"}), BaseVerdict::Fail,
         "no " + dir + "/sbbs/subs/other.shd"},
        {"Synchronet sub-board its msgs.ini lacks",
         With(tools, {"B = synchronet:other", "synchronet.ctrl = @/sbbs/ctrl"}), BaseVerdict::Fail,
         "Synchronet has no sub-board \"other\" (" + dir + "/sbbs/ctrl/msgs.ini)"},
        {"Synchronet without its tools", {"B = synchronet:general"}, BaseVerdict::Fail,
         "does not say where smbutil and the data lie"},
        {"Synchronet data without users", With(kTools, {"B = synchronet:@/sbbs/subs/general"}),
         BaseVerdict::Warn, "private ones cannot find their user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<BaseCheck> checks = Check(c.lines);
        // Must hold before checks[0] is touched. A failure here ends the whole test, so the cases
        // after it do not run.
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_EQ(checks[0].base, "B");
        EXPECT_EQ(checks[0].verdict, c.verdict) << checks[0].text;
        EXPECT_NE(checks[0].text.find(c.says), std::string::npos) << checks[0].text;
    }
}

TEST_F(BaseCheckTest, TheNamedBaseComesFirstOnceAndWithoutALineIsJam) {
    const std::vector<std::string> lines = {"SYNC = synchronet:general", "Old = jam:@/msgs/MAIN"};
    // MAIN has no line of its own, so it is added in front of the two listed bases and taken as
    // JAM: 1 + 2 = 3 results.
    std::vector<BaseCheck> checks = Check(lines, "MAIN");
    ASSERT_EQ(checks.size(), 3u);
    EXPECT_EQ(BaseCheckLine(checks[0]),
              "ok MAIN: JAM base (no line in MSGFORM.CFG) " + dir + "/msgs/MAIN.jhr");
    EXPECT_EQ(checks[1].base, "SYNC");
    // rfind with position 0 can match only at the start, so this tests for a prefix. SYNC fails
    // because these lines name no smbutil and no data directory.
    EXPECT_EQ(BaseCheckLine(checks[1]).rfind("fail SYNC: ", 0), 0u);
    EXPECT_EQ(checks[2].base, "Old");

    checks = Check(lines, "old");  // DOS names: blind to case, and not twice
    ASSERT_EQ(checks.size(), 2u);
    // The line reads "Old", but the result carries the name as the caller spelled it.
    EXPECT_EQ(BaseCheckLine(checks[0]), "ok old: JAM base " + dir + "/msgs/MAIN.jhr");
    EXPECT_EQ(checks[1].base, "SYNC");
}

TEST_F(BaseCheckTest, ABareBaseWithoutBaseDirectoryIsSoughtHere) {
    // No targets and no base directory are set, so the path must come from the working directory.
    // The verdict is left unchecked, and the expected path is built from getcwd, since the runner
    // may start the test anywhere.
    MsgformTargets none;
    BaseCheckOptions options;
    options.named = "MAIN";
    const std::vector<BaseCheck> checks = CheckMessageBases(none, options);
    ASSERT_EQ(checks.size(), 1u);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_NE(checks[0].text.find("in the current directory, MSGFORM_BASEDIR being unset, " +
                                  std::string(cwd) + "/MAIN.jhr"),
              std::string::npos)
        << checks[0].text;
}

}  // namespace
