#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The program itself sends this process SIGTERM: by then the runner has
// taken the signal, so no sleep has to guess when the wait begins.
constexpr char SigtermsItsParent[] = "kill -TERM $PPID\nsleep 1000\n";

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

namespace {

using Ending = ProgramRun::Ending;

// Running or sleeping; a killed process may stay a zombie until reaped.
bool Alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

TEST_F(Runner, ALimitedRunSaysHowTheProgramEnded) {
    Script("fails", "exit 3\n");
    Script("killed", "kill -9 $$\n");
    const struct {
        const char* line;
        Ending how;
        int status;
    } cases[] = {
        {"msgform", Ending::Exited, 0},
        {"fails", Ending::Exited, 3},
        {"killed", Ending::Signalled, 9},
        {"no-such-program-norvx", Ending::NotStarted, 0},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunProgramLimited({c.line}, 30);
        EXPECT_EQ(run.How, c.how) << c.line;
        EXPECT_EQ(run.Status, c.status) << c.line;
    }
}

// The words reach the program as they are, blanks inside one kept.
TEST_F(Runner, WordsArePassedAsGiven) {
    EXPECT_EQ(RunProgramLimited({"msgform", "/TO:Pat  Two  Blanks"}, 30).How, Ending::Exited);
    EXPECT_EQ(Args(), "/TO:Pat  Two  Blanks\n");
}

TEST_F(Runner, TheProgramIsFoundWhateverItsCase) {
    Script("UPPERONLY", "exit 5\n");
    for (const char* name : {"UPPERONLY", "upperonly", "UpperOnly"})
        EXPECT_EQ(RunProgramLimited({name}, 30).Status, 5) << name;
    EXPECT_EQ(RunProgram("upperonly"), 5);
    EXPECT_EQ(FindProgram("MSGFORM"), dir + "/msgform");
}

// PATH's order first, then the case: an earlier directory's MSGFORM wins
// over a later one's msgform, whichever spelling the line stored.
TEST_F(Runner, AnEarlierDirectoryWinsOverTheSpellingWritten) {
    const std::string later = dir + "/later";
    mkdir(later.c_str(), 0755);
    Script("later/msgform", "exit 0\n");
    Script("later/Msgform", "exit 0\n");
    Script("MSGFORM", "exit 0\n");
    Script("MsgForm", "exit 0\n");
    setenv("PATH", (dir + ":" + later + ":" + oldPath).c_str(), 1);
    unlink((dir + "/msgform").c_str());
    EXPECT_EQ(FindProgram("msgform"), dir + "/MSGFORM");
    EXPECT_EQ(FindProgram("Msgform"), dir + "/MSGFORM");  // no Msgform here: its other cases
    unlink((dir + "/MSGFORM").c_str());
    EXPECT_EQ(FindProgram("msgform"), dir + "/MsgForm");  // blind to case, still here first
}

// A program that never ends is killed with everything it started; the
// wait blocks rather than spins.
TEST_F(Runner, PastItsTimeOutTheWholeGroupIsKilled) {
    const std::string pidFile = dir + "/grandchild.pid";
    Script("hangs", "sleep 1000 & echo $! > " + pidFile + "\nwait\n");
    struct rusage before {}, after {};
    getrusage(RUSAGE_SELF, &before);
    const ProgramRun run = RunProgramLimited({"hangs"}, 0.2);
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(run.How, Ending::TimedOut);
    std::ifstream in(pidFile);
    pid_t grandchild = 0;
    ASSERT_TRUE(in >> grandchild);
    usleep(100 * 1000);
    EXPECT_FALSE(Alive(grandchild)) << "the program's own child lives on";
    const double cpu = double(after.ru_utime.tv_sec - before.ru_utime.tv_sec) +
                       double(after.ru_utime.tv_usec - before.ru_utime.tv_usec) / 1e6;
    EXPECT_LT(cpu, 0.1);
}

// A child the program leaves behind never outlives it; the program's
// environment carries what was given, in place of ours; a bounded head of
// its error output is kept, also from a child that keeps the pipe open.
TEST_F(Runner, WhatTheProgramLeftBehindEndsWithIt) {
    const std::string pidFile = dir + "/left.pid";
    Script("leaves", "sleep 1000 & echo $! > " + pidFile +
                         "\necho \"id=$POSTING_ID\" >&2\nhead -c 100000 /dev/zero >&2\nexit 3\n");
    setenv("POSTING_ID", "ours", 1);
    LimitedRunOptions options;
    options.TimeoutSeconds = 30;
    options.Environment = {"POSTING_ID=20260305-0123456789abcdef"};
    options.ErrorHeadBytes = 40;
    const int savedError = dup(STDERR_FILENO);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDERR_FILENO);  // what is passed on
    const LimitedRun run = RunProgramLimited({"leaves"}, options);
    dup2(savedError, STDERR_FILENO);
    close(savedError);
    close(devNull);
    unsetenv("POSTING_ID");
    EXPECT_EQ(run.Run.How, Ending::Exited);
    EXPECT_EQ(run.Run.Status, 3);
    EXPECT_EQ(run.ErrorHead, "id=20260305-0123456789abcdef\n" + std::string(11, '\0'));
    std::ifstream in(pidFile);
    pid_t left = 0;
    ASSERT_TRUE(in >> left);
    usleep(100 * 1000);
    EXPECT_FALSE(Alive(left)) << "the program's child outlived it";
}

// Started from a host that ignores SIGCHLD, the program's status is still seen.
TEST_F(Runner, AnInheritedIgnoredSigchldDoesNotHideTheStatus) {
    Script("fails", "exit 3\n");
    signal(SIGCHLD, SIG_IGN);
    const ProgramRun run = RunProgramLimited({"fails"}, 30);
    signal(SIGCHLD, SIG_DFL);
    EXPECT_EQ(run.How, Ending::Exited);
    EXPECT_EQ(run.Status, 3);
}

TEST_F(Runner, ASigtermMeanwhileKillsTheProgramAndSaysSo) {
    Script("hangs", SigtermsItsParent);
    const ProgramRun run = RunProgramLimited({"hangs"}, 0);
    EXPECT_EQ(run.How, Ending::Interrupted);
}

}  // namespace

// Both streams are kept in the order they came; the program reads end of
// file, not the caller's line, from its standard input.
TEST_F(Runner, AProgramsOutputIsKept) {
    Script("says", "echo one\necho two >&2\nread x\necho \"[$x]\"\nexit 1\n");
    const ProgramOutput out = RunProgramForOutput({"says", "--check"}, 30);
    EXPECT_EQ(out.Run.How, Ending::Exited);
    EXPECT_EQ(out.Run.Status, 1);
    EXPECT_EQ(out.Text, "one\ntwo\n[]\n");
    EXPECT_EQ(RunProgramForOutput({"no-such-program"}, 30).Run.How, Ending::NotStarted);
}

TEST_F(Runner, AProgramThatKeepsItsOutputOpenIsKilledAtItsTimeOut) {
    Script("hangs", "echo started\nsleep 1000\n");
    const ProgramOutput out = RunProgramForOutput({"hangs"}, 0.2);
    EXPECT_EQ(out.Run.How, Ending::TimedOut);
    EXPECT_EQ(out.Text, "started\n");
}

TEST_F(Runner, ASigtermWhileTheOutputIsReadKillsTheProgram) {
    Script("hangs", std::string("echo started\n") + SigtermsItsParent);
    const ProgramOutput out = RunProgramForOutput({"hangs"}, 0);
    EXPECT_EQ(out.Run.How, Ending::Interrupted);
    EXPECT_EQ(out.Text, "started\n");
}
