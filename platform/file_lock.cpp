/*
 * Takes an exclusive flock on a named file, retrying when a signal interrupts the wait; `held` is
 * released first and gets the descriptor only once locked.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <utility>

#include "platform/files.h"

FileResult LockFile(const std::string& lockName, UniqueFd& held) {
    held.Reset();
    UniqueFd fd;
    if (const FileResult opened = OpenNoFollow(ResolvePath(lockName), O_RDWR | O_CREAT, fd); !opened)
        return opened;
    while (flock(fd.Get(), LOCK_EX) != 0)
        if (errno != EINTR) return LastFileError();
    held = std::move(fd);
    return FileDone();
}
