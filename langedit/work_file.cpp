#include "langedit/work_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "langedit/leftovers.h"
#include "platform/files.h"

namespace {

constexpr int OpenFlags = O_RDWR | O_NOFOLLOW | O_CLOEXEC;
// Rounds of the creation race lost to another session starting at the
// same moment before giving up.
constexpr int CreateAttempts = 8;

int HeldFd = -1;
std::string HeldPath;

off_t RecordOffset(int index) { return off_t(index) * EntryRecordSize; }

bool StillNamed(int fd, const std::string& path) {
    struct stat held, named;
    return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// The file at `path` locked for this session, or -1 with errno set (EAGAIN:
// held by another session, or lost to one; ENOENT: no file there).
int LockExisting(const std::string& path) {
    const int fd = open(path.c_str(), OpenFlags);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = EISDIR;
        return -1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !StillNamed(fd, path)) {
        const int error = errno == EWOULDBLOCK ? EAGAIN : ESTALE;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

int WriteAt(off_t at, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pwrite(HeldFd, bytes.data() + done, bytes.size() - done,
                                 at + off_t(done));
        if (n > 0) done += size_t(n);
        else if (n == 0) return EIO;
        else if (errno != EINTR) return errno;
    }
    return 0;
}

std::string Encoded(const std::vector<EntryRecord>& records) {
    std::string bytes(records.size() * EntryRecordSize, '\0');
    for (size_t i = 0; i < records.size(); ++i)
        EncodeEntryRecord(records[i], bytes.data() + i * EntryRecordSize);
    return bytes;
}

}  // namespace

int CreateWorkFile(const std::string& path) {
    RemoveWorkFile();
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        int fd = LockExisting(path);
        if (fd >= 0) {
            // Left by a session that has ended: ours to replace.
            unlink(path.c_str());
            close(fd);
            continue;
        }
        if (errno == EAGAIN) return WorkFileInUse;
        if (errno == ESTALE) continue;
        if (errno != ENOENT) return errno;
        fd = open(path.c_str(), OpenFlags | O_CREAT | O_EXCL, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        ShareCreatedFile(fd, path, 0666);
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !StillNamed(fd, path)) {
            close(fd);   // taken for a left-over by a session starting with us
            continue;
        }
        HeldFd = fd;
        HeldPath = path;
        RemoveOnWayOut(path, fd);
        return 0;
    }
    return WorkFileInUse;
}

void RemoveWorkFile() {
    if (HeldFd < 0) return;
    KeepOnWayOut(HeldFd);
    if (StillNamed(HeldFd, HeldPath)) unlink(HeldPath.c_str());
    close(HeldFd);
    HeldFd = -1;
}

int WriteWorkFile(const std::vector<EntryRecord>& entries) {
    if (HeldFd < 0) return EBADF;
    if (ftruncate(HeldFd, 0) != 0) return errno;
    return WriteAt(0, Encoded(entries));
}

bool ReadWorkFile(std::vector<EntryRecord>& entries) {
    entries.clear();
    const int count = CountWorkRecords();
    struct stat st;
    if (count < 0 || fstat(HeldFd, &st) != 0 || st.st_size % EntryRecordSize != 0) return false;
    return ReadWorkRecords(0, count, entries) && int(entries.size()) == count;
}

int WriteWorkRecords(int first, const std::vector<EntryRecord>& records) {
    if (HeldFd < 0) return EBADF;
    return WriteAt(RecordOffset(first), Encoded(records));
}

bool ReadWorkRecords(int first, int count, std::vector<EntryRecord>& records) {
    records.clear();
    if (HeldFd < 0) return false;
    char bytes[EntryRecordSize];
    for (int i = 0; i < count; ++i) {
        ssize_t n;
        do n = pread(HeldFd, bytes, EntryRecordSize, RecordOffset(first + i));
        while (n < 0 && errno == EINTR);
        if (n < 0) return false;
        if (n != EntryRecordSize) break;   // the end, or a torn last record
        records.push_back(DecodeEntryRecord(bytes));
    }
    return true;
}

int CountWorkRecords() {
    struct stat st;
    if (HeldFd < 0 || fstat(HeldFd, &st) != 0) return -1;
    return int(st.st_size / EntryRecordSize);
}
