// REMIND.DAT: records of four DOS text lines, shared by every node and the
// poster. Every append and every replace runs under the lock beside it, and
// the file is only ever replaced whole by a rename.
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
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

// A last line without its end (an edited file) is ended first, or the new
// record would run into it and shift every record after it.
bool EndsInsideALine(std::FILE* file) {
    if (std::fseek(file, -1, SEEK_END) != 0) return false;
    const int last = std::fgetc(file);
    return last != EOF && last != '\n';
}

int AppendBytes(const std::string& bytes) {
    errno = 0;
    std::FILE* file = std::fopen(ResolvePath(ReminderFileName).c_str(), "a+be");
    if (!file) return errno ? errno : EIO;
    const std::string text = !bytes.empty() && EndsInsideALine(file) ? "\r\n" + bytes : bytes;
    int error = 0;
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file) != text.size())
        error = errno ? errno : EIO;
    if (std::fflush(file) != 0 && error == 0) error = errno ? errno : EIO;
    if (std::fclose(file) != 0 && error == 0) error = errno ? errno : EIO;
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
