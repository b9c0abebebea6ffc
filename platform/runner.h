// The command processor's two jobs: the sysop's shell on the sysop's
// terminal, and a program started directly (never through a shell).
#pragma once
#include <string>
#include <vector>

// Runs $SHELL (else /bin/sh) on the sysop's terminal in its normal mode and
// waits for it. Returns its exit status, -1 when it could not start.
int RunSysopShell();

// First word is the program (FindProgram), the rest are arguments split at blanks. Returns the exit status, or
// -1 when the program could not be started.
int RunProgram(const std::string& commandLine);

// The program named by `name`, found on PATH blind to case (a DOS line may
// name it in any case), or "" when there is none. PATH's order comes first:
// in each directory the name as written, in lower and in upper case, then
// in any case.
std::string FindProgram(const std::string& name);

struct ProgramRun {
    enum class Ending { NotStarted, Exited, Signalled, TimedOut, Interrupted };
    Ending How = Ending::NotStarted;
    int Status = 0;  // exit status, or the signal's number
};

// Starts words[0] (FindProgram) with the other words as its arguments, in a
// process group of its own, and waits for it. Past `timeoutSeconds` (0: no
// limit), or when this process is asked to end meanwhile (SIGTERM, SIGINT,
// SIGHUP), the whole group is killed; once the program has ended, whatever
// of its group is left behind is killed too.
ProgramRun RunProgramLimited(const std::vector<std::string>& words, double timeoutSeconds);

struct LimitedRunOptions {
    double TimeoutSeconds = 0;
    std::vector<std::string> Environment;  // NAME=value, over ours
    // Above 0: its standard error comes through a pipe, is passed on to ours
    // (a bounded amount) and its first ErrorHeadBytes are kept.
    size_t ErrorHeadBytes = 0;
};
struct LimitedRun {
    ProgramRun Run;
    std::string ErrorHead;
};
LimitedRun RunProgramLimited(const std::vector<std::string>& words, const LimitedRunOptions& options);

struct ProgramOutput {
    ProgramRun Run;
    std::string Text;  // standard output and standard error, as they came
};

// Runs words[0] (FindProgram) as RunProgramLimited does, with standard
// input /dev/null and its output kept. Past `timeoutSeconds` the group is
// killed and what it said so far is kept.
ProgramOutput RunProgramForOutput(const std::vector<std::string>& words, double timeoutSeconds);
