// The one wait: block until a byte is waiting on the caller's line or the
// local keyboard, or until the deadline passes. Flushes the local page first.
#pragma once

// Returns true when input may be waiting, false when the time ran out.
bool WaitForInput(int timeoutMs);

// Waits on the caller's line alone, for the rest of a key sequence.
bool WaitForLineInput(int timeoutMs);
