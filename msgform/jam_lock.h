// The JAM base's own lock: a write lock (fcntl) on the first byte of the
// .jhr file, which every JAM program takes before it changes the base.
// fcntl locks belong to the process and go with the first close of any
// descriptor of the file, so the holder keeps that one descriptor open.
#pragma once
#include <string>

// Waits up to `waitSeconds` (0: not at all) for the lock, blocked, never spinning.
bool LockJamBase(int jhrFd, int waitSeconds, std::string& error);
void UnlockJamBase(int jhrFd);
