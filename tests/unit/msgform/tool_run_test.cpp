/*
 * Checks RunTool against real shell scripts: what it keeps of a tool's output and how it handles
 * the deadline, and how FirstLine picks the words for an error.
 */
#include <gtest/gtest.h>

#include "msgform/tool_run.h"

namespace {

ToolOptions Shell(const std::string& script, int seconds = kToolSeconds) {
    ToolOptions tool;
    tool.program = "/bin/sh";
    tool.args = {"-c", script};
    tool.seconds = seconds;
    return tool;
}

TEST(RunTool, KeepsOnlyAHeadOfWhatAToolPrintsAndStillSeesItsEnd) {
    // 64 MB on each stream: read to the end, so the tool is not stuck on a full pipe.
    ToolResult run = RunTool(Shell("head -c 67108864 /dev/zero; head -c 67108864 /dev/zero >&2; exit 7"));
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 7);
    EXPECT_EQ(run.out, std::string(kToolOutputKept, '\0'));
    EXPECT_EQ(run.err.size(), kToolOutputKept);
}

TEST(RunTool, AToolThatDoesNotEndIsKilledAtItsDeadline) {
    // exec turns the shell into sleep, so killing that one process ends it all.
    ToolResult run = RunTool(Shell("echo waiting; exec sleep 100", 1));
    EXPECT_TRUE(run.timedOut);
    // A killed tool is reported as a shell would do it, 128 plus the signal: SIGKILL is 9, so 137.
    EXPECT_EQ(run.status, 128 + 9);
    EXPECT_EQ(FirstLine(run.out), "waiting");
}

TEST(RunTool, AChildLeftHoldingThePipesDoesNotKeepItWaiting) {
    // The sleep inherits the pipes and holds them open for 4 seconds, past the deadline of 2, so
    // the end of the shell itself must count.
    ToolResult run = RunTool(Shell("sleep 4 & echo done; exit 0", 2));
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(FirstLine(run.out), "done");
}

TEST(FirstLine, TheFirstWordsAToolSaidFitOneLineOfAnError) {
    EXPECT_EQ(FirstLine("\n  \r\n\t!Error -202 opening \r\nmore\n"), "!Error -202 opening");
    EXPECT_EQ(FirstLine(""), "");
    EXPECT_EQ(FirstLine(std::string(100000, '\0')), std::string(kToolLineShown, '?'));
    EXPECT_EQ(FirstLine("Empty\x1b[0m"), "Empty?[0m");
}

}  // namespace
