#include "dropfiles/pcboard_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace {

int ErrnoOr(int fallback) { return errno ? errno : fallback; }

}  // namespace

int ReadFileRange(const std::string& dosName, int64_t offset, size_t count, std::string& bytes) {
    bytes.clear();
    errno = 0;
    const int fd = open(ResolvePath(dosName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ErrnoOr(ENOENT);
    bytes.resize(count);
    size_t done = 0;
    int error = 0;
    while (done < count) {
        const ssize_t n = pread(fd, bytes.data() + done, count - done, offset + static_cast<int64_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = ErrnoOr(EIO);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
    bytes.resize(error ? 0 : done);
    return error;
}

int WriteFileRange(const std::string& dosName, int64_t offset, const std::string& bytes,
                   bool create) {
    errno = 0;
    const std::string path = ResolvePath(dosName);
    int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 && create && errno == ENOENT) {
        fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) ShareCreatedFile(fd, path, 0666);
        else if (errno == EEXIST) fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    }
    if (fd < 0) return ErrnoOr(EIO);
    size_t done = 0;
    int error = 0;
    while (done < bytes.size() && error == 0) {
        const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done,
                                 offset + static_cast<int64_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error = ErrnoOr(EIO);
        else done += static_cast<size_t>(n);
    }
    if (close(fd) != 0 && error == 0) error = ErrnoOr(EIO);
    return error;
}

int FileLengthOf(const std::string& dosName, int64_t& length) {
    length = 0;
    struct stat st;
    if (stat(ResolvePath(dosName).c_str(), &st) != 0) return errno == ENOENT ? 0 : ErrnoOr(EIO);
    length = st.st_size;
    return 0;
}
