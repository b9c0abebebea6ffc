/*
 * Reads and writes byte ranges of files named by DOS paths, which ResolvePath turns into host
 * paths. Each call opens or queries the file afresh, so no descriptor or position carries over
 * between calls. Writing never truncates, which leaves the bytes outside the range as they were.
 */
#include "dropfiles/pcboard_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/unique_fd.h"

FileResult ReadFileRange(const std::string& dosName, int64_t offset, size_t count,
                         std::string& bytes) {
    bytes.clear();
    errno = 0;
    const UniqueFd fd(open(ResolvePath(dosName).c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) return LastFileError(ENOENT);
    return ReadUpTo(fd.Get(), offset, count, bytes);
}

FileResult WriteFileRange(const std::string& dosName, int64_t offset, const std::string& bytes,
                          bool create) {
    errno = 0;
    const std::string path = ResolvePath(dosName);
    UniqueFd fd(open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (!fd.Valid() && create && errno == ENOENT) {
        // O_EXCL lets only the process that really created the file run ShareCreatedFile; if
        // another gets there first, EEXIST leads to a plain open.
        fd.Reset(open(path.c_str(), O_WRONLY | O_CLOEXEC | O_CREAT | O_EXCL, 0666));
        if (fd.Valid()) ShareCreatedFile(fd.Get(), path, 0666);
        else if (errno == EEXIST) fd.Reset(open(path.c_str(), O_WRONLY | O_CLOEXEC));
    }
    if (!fd.Valid()) return LastFileError();
    size_t done = 0;
    // pwrite may take only part of the bytes, so each round resumes at `done`.
    while (done < bytes.size()) {
        const ssize_t n = pwrite(fd.Get(), bytes.data() + done, bytes.size() - done,
                                 offset + static_cast<int64_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return LastFileError();
        done += static_cast<size_t>(n);
    }
    // Some write errors show up only at close, so its result counts too.
    return fd.Close();
}

FileResult FileLengthOf(const std::string& dosName, int64_t& length) {
    length = 0;
    struct stat st;
    if (stat(ResolvePath(dosName).c_str(), &st) != 0)
        return errno == ENOENT ? FileDone() : LastFileError();
    length = st.st_size;
    return FileDone();
}
