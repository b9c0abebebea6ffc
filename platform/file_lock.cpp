#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

int LockFile(const std::string& lockName) {
    const std::string path = ResolvePath(lockName);
    const int fd = OpenNoFollow(path, O_RDWR | O_CREAT);
    if (fd < 0) return -1;
    while (flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// The lock file itself stays: removing it would let two processes lock
// two different files of the same name.
void UnlockFile(int handle) {
    if (handle >= 0) close(handle);
}
