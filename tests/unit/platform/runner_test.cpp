#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/runner.h"
#include "platform/sysop_console.h"

namespace {

class Runner : public ::testing::Test {
protected:
    std::string dir, oldPath;

    void SetUp() override {
        char tmpl[] = "/tmp/norvx-run-XXXXXX";
        dir = mkdtemp(tmpl);
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
        // Writes its arguments one a line to args.out, and exits with $EXITCODE or 0.
        Script("msgform", "printf '%s\\n' \"$@\" > " + dir + "/args.out\nexit ${EXITCODE:-0}\n");
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        unsetenv("EXITCODE");
        ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
    }
    void Script(const std::string& name, const std::string& body) {
        std::string path = dir + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << body;
        chmod(path.c_str(), 0755);
    }
    std::string Args() {
        std::ifstream in(dir + "/args.out");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(Runner, ExitStatusComesBack) {
    setenv("EXITCODE", "7", 1);
    EXPECT_EQ(RunProgram("msgform"), 7);
    setenv("EXITCODE", "0", 1);
    EXPECT_EQ(RunProgram("msgform"), 0);
}

TEST_F(Runner, FirstWordIsFoundAsWrittenThenInLowerCase) {
    EXPECT_EQ(RunProgram("MSGFORM /LTR:reminder.out /MSG:1 /PRI /NET /TO:JOHN DOE"), 0);
    EXPECT_EQ(Args(), "/LTR:reminder.out\n/MSG:1\n/PRI\n/NET\n/TO:JOHN\nDOE\n");
    Script("MixedCase", "exit 4\n");
    EXPECT_EQ(RunProgram("MixedCase"), 4);
    EXPECT_EQ(RunProgram(dir + "/msgform   spaced\targs "), 0);
    EXPECT_EQ(Args(), "spaced\nargs\n");
}

TEST_F(Runner, ProgramThatCannotStartIsAFailure) {
    EXPECT_EQ(RunProgram("no-such-program-norvx"), -1);
    EXPECT_EQ(RunProgram(""), -1);
    EXPECT_EQ(RunProgram("   "), -1);
    EXPECT_EQ(RunProgram(dir), -1) << "a directory is no program";
    std::ofstream(dir + "/notexec") << "#!/bin/sh\nexit 0\n";
    chmod((dir + "/notexec").c_str(), 0644);
    EXPECT_EQ(RunProgram(dir + "/notexec"), -1);
}

TEST_F(Runner, NothingIsInterpretedByAShell) {
    std::string victim = dir + "/victim";
    std::ofstream(victim) << "x";
    EXPECT_EQ(RunProgram("msgform;rm " + victim), -1);
    EXPECT_EQ(RunProgram("msgform a;rm " + victim + " $(rm " + victim + ") `id` *"), 0);
    EXPECT_EQ(access(victim.c_str(), F_OK), 0) << "the victim survived";
    EXPECT_EQ(Args(), "a;rm\n" + victim + "\n$(rm\n" + victim + ")\n`id`\n*\n");
}

TEST_F(Runner, NoSysopTerminalNoShell) {
    setenv("NORVX_CONSOLE", "none", 1);
    ConsoleOpen(ConsoleChoice::OwnTerminal);
    EXPECT_FALSE(ConsolePresent());
    EXPECT_EQ(RunSysopShell(), -1);
    ConsoleClose();
    unsetenv("NORVX_CONSOLE");
}

}  // namespace
