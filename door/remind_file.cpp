// REMIND.DAT: records of four DOS text lines, shared by every node and the
// poster. Every append and every replace runs under the lock beside it, and
// the file is only ever replaced whole by a rename.
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "door/norvx.h"
#include "platform/file_lock.h"
#include "platform/files.h"

namespace {

constexpr size_t LinesPerRecord = 4;

bool SameRecord(const ReminderRecord& a, const ReminderRecord& b) {
    return a.Date == b.Date && a.Language == b.Language && a.Command == b.Command &&
           a.Message == b.Message;
}

bool ReminderFileExists() {
    struct stat st;
    return stat(ResolvePath(ReminderFileName).c_str(), &st) == 0;
}

// Reads the file; the caller holds the lock.
ReminderFileStatus ReadLocked(std::vector<ReminderRecord>& records, int& error) {
    records.clear();
    error = 0;
    if (!ReminderFileExists()) return ReminderFileStatus::Missing;
    std::vector<std::string> lines;
    errno = 0;
    if (!ReadTextLines(ReminderFileName, lines)) {
        error = errno ? errno : EIO;
        return error == ENOENT ? ReminderFileStatus::Missing : ReminderFileStatus::Failed;
    }
    return ParseReminders(std::move(lines), records);
}

ReminderFileStatus ReplaceLocked(const std::vector<ReminderRecord>& records, int& error) {
    error = ReplaceFile(ReminderFileName, ReminderTempName, FormatReminders(records));
    return error == 0 ? ReminderFileStatus::Ok : ReminderFileStatus::Failed;
}

// Runs `work` with the lock held; a lock that cannot be had is Failed.
template <typename Work>
ReminderFileStatus WithLock(int& error, Work work) {
    const int lock = LockFile(ReminderLockName);
    if (lock < 0) {
        error = errno ? errno : EIO;
        return ReminderFileStatus::Failed;
    }
    const ReminderFileStatus status = work();
    UnlockFile(lock);
    return status;
}

int WriteAllTo(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno ? errno : EIO;
        done += size_t(n);
    }
    return 0;
}

void CutBackTo(int fd, off_t size) {
    while (ftruncate(fd, size) != 0 && errno == EINTR) {
    }
}

// A last line without its end (an edited file) is ended first, or the new
// record would run into it and shift every record after it. A save that
// fails half-way (the disk filled up) is cut off again for the same reason.
int AppendBytes(const std::string& bytes) {
    const int fd = open(ResolvePath(ReminderFileName).c_str(),
                        O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return errno ? errno : EIO;
    struct stat st;
    int error = fstat(fd, &st) == 0 ? 0 : (errno ? errno : EIO);
    std::string text = bytes;
    char last = '\n';
    if (!error && !text.empty() && st.st_size > 0 && pread(fd, &last, 1, st.st_size - 1) == 1 &&
        last != '\n')
        text = "\r\n" + text;
    if (!error) {
        error = WriteAllTo(fd, text);
        // Should the cut fail too, the error is still reported.
        if (error) CutBackTo(fd, st.st_size);
    }
    if (close(fd) != 0 && error == 0) error = errno ? errno : EIO;
    return error;
}

}  // namespace

ReminderFileStatus ParseReminders(std::vector<std::string> lines,
                                  std::vector<ReminderRecord>& records) {
    records.clear();
    records.reserve(lines.size() / LinesPerRecord);
    const size_t whole = lines.size() - lines.size() % LinesPerRecord;
    for (size_t i = 0; i < whole; i += LinesPerRecord)
        records.push_back({std::move(lines[i]), std::move(lines[i + 1]), std::move(lines[i + 2]),
                           std::move(lines[i + 3])});
    return whole == lines.size() ? ReminderFileStatus::Ok : ReminderFileStatus::CutShort;
}

std::string FormatReminders(const std::vector<ReminderRecord>& records) {
    std::string bytes;
    for (const ReminderRecord& r : records)
        for (const std::string* line : {&r.Date, &r.Language, &r.Command, &r.Message})
            bytes.append(*line).append("\r\n");
    return bytes;
}

ReminderFileStatus ReadReminderFile(std::vector<ReminderRecord>& records, int& error) {
    error = 0;
    return WithLock(error, [&] { return ReadLocked(records, error); });
}

int CreateReminderFile() {
    int error = 0;
    WithLock(error, [&] {
        error = AppendBytes("");
        return ReminderFileStatus::Ok;
    });
    return error;
}

int AppendReminder(const ReminderRecord& record) {
    int error = 0;
    WithLock(error, [&] {
        error = AppendBytes(FormatReminders({record}));
        return ReminderFileStatus::Ok;
    });
    return error;
}

ReminderFileStatus RewriteReminderFile(const std::function<bool(const ReminderRecord&)>& keep,
                                       int& error) {
    error = 0;
    return WithLock(error, [&] {
        std::vector<ReminderRecord> records;
        const ReminderFileStatus read = ReadLocked(records, error);
        if (read != ReminderFileStatus::Ok) return read;
        std::vector<ReminderRecord> kept;
        for (const ReminderRecord& r : records)
            if (keep(r)) kept.push_back(r);
        if (kept.size() == records.size()) return ReminderFileStatus::Ok;
        return ReplaceLocked(kept, error);
    });
}

std::vector<ReminderRecord> WithoutDeleted(const std::vector<ReminderRecord>& records,
                                           const std::vector<ReminderRecord>& deleted) {
    std::vector<bool> used(deleted.size(), false);
    std::vector<ReminderRecord> left;
    for (const ReminderRecord& r : records) {
        bool drop = false;
        for (size_t i = 0; i < deleted.size() && !drop; ++i)
            if (!used[i] && SameRecord(r, deleted[i])) used[i] = drop = true;
        if (!drop) left.push_back(r);
    }
    return left;
}

ReminderFileStatus DeleteReminders(const std::vector<ReminderRecord>& deleted, int& error) {
    error = 0;
    if (deleted.empty()) return ReminderFileStatus::Ok;
    return WithLock(error, [&] {
        std::vector<ReminderRecord> records;
        const ReminderFileStatus read = ReadLocked(records, error);
        // Gone meanwhile (the poster used the last one up): nothing to delete.
        if (read == ReminderFileStatus::Missing) return ReminderFileStatus::Ok;
        if (read != ReminderFileStatus::Ok) return read;
        const std::vector<ReminderRecord> left = WithoutDeleted(records, deleted);
        if (left.size() == records.size()) return ReminderFileStatus::Ok;
        return ReplaceLocked(left, error);
    });
}
