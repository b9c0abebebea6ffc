// The session's own files that must not outlive it (the work file, a save's
// temporary): removed at exit, and on a hang-up or any signal that ends the
// program, but only while the name still holds the file this session made.
#pragma once
#include <string>

// Removes `path` on the way out while it names the file open on `fd`.
void RemoveOnWayOut(const std::string& path, int fd);
// The file is no longer ours to remove (renamed into place, or deleted).
void KeepOnWayOut(int fd);
