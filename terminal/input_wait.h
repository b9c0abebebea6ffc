// The one wait: block until a byte is waiting on the caller's line or the
// local keyboard, or until the deadline passes. Sends the caller's screen
// and draws the local page first.
#pragma once

// Returns true when input may be waiting, false when the time ran out.
bool WaitForInput(int timeoutMs);
