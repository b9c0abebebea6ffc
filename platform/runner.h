// The command processor's two jobs: the sysop's shell on the sysop's
// terminal, and a program started directly (never through a shell).
#pragma once
#include <string>

// Runs $SHELL (else /bin/sh) on the sysop's terminal in its normal mode and
// waits for it. Returns its exit status, -1 when it could not start.
int RunSysopShell();

// First word is the program (looked up on PATH as written, then in lower
// case), the rest are arguments split at blanks. Returns the exit status, or
// -1 when the program could not be started.
int RunProgram(const std::string& commandLine);

// Where RunProgram would find `name` ("" when nowhere).
std::string FindProgram(const std::string& name);
