// An advisory lock held through a lock file beside the file it guards, so
// that the nodes and the poster take turns at a shared file.
#pragma once
#include <string>

// Blocks until the lock on `lockName` (created when absent) is ours.
// Returns a handle >= 0, or -1 with errno set.
int LockFile(const std::string& lockName);
void UnlockFile(int handle);
