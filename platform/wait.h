// Blocking on the caller's line and the sysop's keyboard.
#pragma once

enum class PollOutcome { Ready, TimedOut, Interrupted };

// Blocks until a byte waits on the caller's line or the local keyboard, or
// until `timeoutMs` passes.
PollOutcome WaitForLineOrConsole(int timeoutMs);

// Waits on the caller's line alone, for the rest of a key sequence.
bool WaitForLineInput(int timeoutMs);
