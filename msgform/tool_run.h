// Runs a host BBS's own tool and keeps what it said: the tools report
// failure in their output as often as in their exit status.
#pragma once
#include <string>
#include <vector>

struct ToolOptions {
    std::string program;            // a path, or a name looked up on PATH
    std::vector<std::string> args;  // without the program name
    std::string workDir;            // empty: msgform's own
};

struct ToolResult {
    bool started = false;
    std::string startError;  // why it did not start
    int status = -1;  // exit status, 128 + signal when killed
    std::string out;
    std::string err;
};

// Standard input is /dev/null, so a tool that would prompt reads end of file
// instead of waiting for a sysop who is not there.
ToolResult RunTool(const ToolOptions& options);

// The first line of `text` that is not blank, trimmed; empty if none.
std::string FirstLine(const std::string& text);
