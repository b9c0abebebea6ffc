// The sysop's keys: the bytes of his terminal decoded into the PC's keys.
#pragma once
#include <string>

// Next local key ("" when none waiting; two bytes for an extended key).
// Never blocks.
std::string ConsoleReadKey();
// True when a key is ready or an escape sequence is being completed.
bool ConsoleKeyWaiting();
// A key is ready now (injected, or decoded and waiting).
bool ConsoleKeyReady();
// For the wait: takes in what the terminal has, and tells whether keys
// arrived since the wait last asked. Keys that nobody reads wake the wait
// once, not on every pass (a remote session's loop reads only the caller's
// line).
bool ConsoleKeysArrivedSinceLastWait();
// Milliseconds until a pending lone Escape becomes the Escape key, or -1.
int ConsoleEscapeWaitLeftMs();

// Test stand-in: keys to hand out before the real keyboard.
void ConsoleInjectKeys(const std::string& keys);
