// Runs a host BBS's own tool and keeps what it said: the tools report
// failure in their output as often as in their exit status.
#pragma once
#include <string>
#include <vector>

// A tool's report is a line or two: what lies past this head of each
// stream is read and dropped, so a tool gone wild cannot fill msgform's memory.
inline constexpr size_t kToolOutputKept = 64 * 1024;
// Below the poster's own time-out for MSGFORM (120 s), so that msgform says
// why; a host tool waits at most 30 s for its base's lock.
inline constexpr int kToolSeconds = 60;

struct ToolOptions {
    std::string program;            // a path, or a name looked up on PATH
    std::vector<std::string> args;  // without the program name
    std::string workDir;            // empty: msgform's own
    int seconds = kToolSeconds;     // then it is killed
    int input = -1;                 // its standard input; -1: /dev/null
};

struct ToolResult {
    bool started = false;
    std::string startError;  // why it did not start
    bool timedOut = false;   // killed after `seconds`
    int status = -1;  // exit status, 128 + signal when killed
    std::string out;  // the first kToolOutputKept bytes of each
    std::string err;
};

// Standard input is /dev/null unless `input` is given, so a tool that would
// prompt reads end of file instead of waiting for a sysop who is not there.
// The tool stays in msgform's process group, so that whoever ends msgform's
// group ends it too.
ToolResult RunTool(const ToolOptions& options);

inline constexpr size_t kToolLineShown = 200;

// The first line of `text` that is not blank, trimmed, for one line on
// standard error: at most kToolLineShown bytes, control characters as "?".
// Empty if none.
std::string FirstLine(const std::string& text);
