// An advisory lock held through a lock file beside the file it guards, so
// that the nodes and the poster take turns at a shared file.
#pragma once
#include <string>

#include "platform/file_result.h"
#include "platform/unique_fd.h"

// Blocks until the lock on `lockName` (created when absent) is ours; `held`
// keeps it until it is reset or goes. The lock file itself stays: removing
// it would let two processes lock two different files of the same name.
FileResult LockFile(const std::string& lockName, UniqueFd& held);
