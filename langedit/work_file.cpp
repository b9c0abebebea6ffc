/*
 * Keeps one open, locked file per process as a store of fixed-size records. CreateWorkFile has to
 * succeed first: it sets the held descriptor and path that the other functions work on, and
 * without them reads and writes fail with EBADF. The lock belongs to the open file and not to its
 * name, so the code compares device and inode before it relies on the name or deletes it.
 */
#include "langedit/work_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "langedit/leftovers.h"
#include "platform/files.h"
#include "platform/unique_fd.h"

namespace {

// No O_TRUNC here: until the lock is won, the file may belong to a live session. O_CLOEXEC keeps a
// started program from inheriting the descriptor and, with it, the lock.
constexpr int OpenFlags = O_RDWR | O_NOFOLLOW | O_CLOEXEC;
// Rounds of the creation race lost to another session starting at the
// same moment before giving up.
constexpr int CreateAttempts = 8;

// A valid descriptor is the sign that a work file is held; HeldPath means something only then.
UniqueFd HeldFile;
std::string HeldPath;

off_t RecordOffset(int index) { return off_t(index) * EntryRecordSize; }

bool StillNamed(int fd, const std::string& path) {
    struct stat held, named;
    return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// How one try at locking the file open under `path` went.
enum class Take { Held, InUse, NameMoved, Failed };
struct Taken {
    Take how;
    FileResult result;  // why, when Failed
};

// A lock lost to another session is no failure; any other error keeps
// its cause.
Taken LockUnderName(const UniqueFd& fd, const std::string& path) {
    // LOCK_NB refuses at once, so a second session is told instead of hanging until the first
    // ends.
    if (flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? Taken{Take::InUse} : Taken{Take::Failed, LastFileError()};
    struct stat held, named;
    if (fstat(fd.Get(), &held) != 0) return {Take::Failed, LastFileError()};
    // Between open and flock the owner may have deleted the file. A lock on a file without a name
    // would keep nobody out, so the name is looked up again once the lock is held.
    if (lstat(path.c_str(), &named) != 0)
        return errno == ENOENT ? Taken{Take::NameMoved} : Taken{Take::Failed, LastFileError()};
    const bool same = held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    return {same ? Take::Held : Take::NameMoved};
}

FileResult CheckRegular(const UniqueFd& fd) {
    struct stat st;
    if (fstat(fd.Get(), &st) != 0) return LastFileError();
    return S_ISREG(st.st_mode) ? FileDone() : FileFailed(EISDIR);
}

// pwrite may take only part of the bytes. Of 516 bytes with 300 written, the next round sends the
// other 216 from `at` + 300. A result of 0 counts as an error, or the loop might never end.
FileResult WriteAt(off_t at, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pwrite(HeldFile.Get(), bytes.data() + done, bytes.size() - done,
                                 at + off_t(done));
        if (n > 0) done += size_t(n);
        else if (n == 0) return FileFailed(EIO);
        else if (errno != EINTR) return LastFileError();
    }
    return FileDone();
}

std::string Encoded(const std::vector<EntryRecord>& records) {
    std::string bytes(records.size() * EntryRecordSize, '\0');
    for (size_t i = 0; i < records.size(); ++i)
        EncodeEntryRecord(records[i], bytes.data() + i * EntryRecordSize);
    return bytes;
}

}  // namespace

FileResult CreateWorkFile(const std::string& path) {
    RemoveWorkFile();
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        UniqueFd fd(open(path.c_str(), OpenFlags));
        if (fd.Valid()) {
            if (const FileResult regular = CheckRegular(fd); !regular) return regular;
            const Taken left = LockUnderName(fd, path);
            if (left.how == Take::InUse) return FileFailed(WorkFileInUse);
            // The lock on the old file lasts until `fd` closes at the end of this round, so no
            // other session can take it while its name is being removed. The next round then
            // creates a new file.
            if (left.how == Take::Failed) return left.result;
            // Left by a session that has ended: ours to replace.
            if (left.how == Take::Held) unlink(path.c_str());
            continue;
        }
        if (errno != ENOENT) return LastFileError();
        // O_EXCL lets just one of two racing sessions create the file; the other gets EEXIST and
        // starts over with the winner's file.
        fd.Reset(open(path.c_str(), OpenFlags | O_CREAT | O_EXCL, 0666));
        if (!fd.Valid()) {
            if (errno == EEXIST) continue;
            return LastFileError();
        }
        ShareCreatedFile(fd.Get(), path, 0666);
        // Another session can open and lock the new file before this line is reached, so even the
        // creator must win the lock and find the name unchanged.
        const Taken made = LockUnderName(fd, path);
        if (made.how == Take::Failed) {
            if (StillNamed(fd.Get(), path)) unlink(path.c_str());
            return made.result;
        }
        if (made.how != Take::Held) continue;  // taken for a left-over by a session starting with us
        RemoveOnWayOut(path, fd.Get());
        HeldFile = std::move(fd);
        HeldPath = path;
        return FileDone();
    }
    return FileFailed(WorkFileInUse);
}

void RemoveWorkFile() {
    if (!HeldFile.Valid()) return;
    // The order matters: the exit handling is withdrawn while the descriptor is still open, and
    // the name goes while the lock is still held. Closing first would let another session take the
    // file just before its name is deleted.
    KeepOnWayOut(HeldFile.Get());
    if (StillNamed(HeldFile.Get(), HeldPath)) unlink(HeldPath.c_str());
    HeldFile.Reset();
}

FileResult WriteWorkFile(const std::vector<EntryRecord>& entries) {
    if (!HeldFile.Valid()) return FileFailed(EBADF);
    // Without this a shorter list would leave old records behind its end.
    if (ftruncate(HeldFile.Get(), 0) != 0) return LastFileError();
    return WriteAt(0, Encoded(entries));
}

FileResult ReadWorkFile(std::vector<EntryRecord>& entries) {
    entries.clear();
    if (!HeldFile.Valid()) return FileFailed(EBADF);
    struct stat st;
    if (fstat(HeldFile.Get(), &st) != 0) return LastFileError();
    // A torn record: the file ends inside it.
    if (st.st_size % EntryRecordSize != 0) return FileFailed(EBADMSG);
    const int count = int(st.st_size / EntryRecordSize);
    // The size was taken earlier, so the count is compared again after reading in case the file
    // has shrunk since.
    if (const FileResult read = ReadWorkRecords(0, count, entries); !read) return read;
    return int(entries.size()) == count ? FileDone() : FileFailed(EBADMSG);
}

FileResult WriteWorkRecords(int first, const std::vector<EntryRecord>& records) {
    if (!HeldFile.Valid()) return FileFailed(EBADF);
    return WriteAt(RecordOffset(first), Encoded(records));
}

// Running out of records is no error: asking for 10 from record 3 of a five-record file gives 2
// records and success. Callers that need them all must compare the size.
FileResult ReadWorkRecords(int first, int count, std::vector<EntryRecord>& records) {
    records.clear();
    if (!HeldFile.Valid()) return FileFailed(EBADF);
    char bytes[EntryRecordSize];
    for (int i = 0; i < count; ++i) {
        ssize_t n;
        do n = pread(HeldFile.Get(), bytes, EntryRecordSize, RecordOffset(first + i));
        while (n < 0 && errno == EINTR);
        if (n < 0) return LastFileError();
        if (n != EntryRecordSize) break;   // the end, or a torn last record
        records.push_back(DecodeEntryRecord(bytes));
    }
    return FileDone();
}

int CountWorkRecords() {
    struct stat st;
    if (!HeldFile.Valid() || fstat(HeldFile.Get(), &st) != 0) return -1;
    return int(st.st_size / EntryRecordSize);
}
