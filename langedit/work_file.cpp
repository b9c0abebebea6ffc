#include "langedit/work_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace {

off_t RecordOffset(int index) { return off_t(index) * EntryRecordSize; }

}  // namespace

int WriteWorkFile(const std::string& path, const std::vector<EntryRecord>& entries) {
    std::string bytes(entries.size() * EntryRecordSize, '\0');
    for (size_t i = 0; i < entries.size(); ++i)
        EncodeEntryRecord(entries[i], bytes.data() + i * EntryRecordSize);
    return WriteWholeFile(path, bytes);
}

bool ReadWorkFile(const std::string& path, std::vector<EntryRecord>& entries) {
    entries.clear();
    std::string bytes;
    if (!ReadWholeFile(path, bytes) || bytes.size() % EntryRecordSize != 0) return false;
    for (size_t at = 0; at < bytes.size(); at += EntryRecordSize)
        entries.push_back(DecodeEntryRecord(bytes.data() + at));
    return true;
}

int WriteWorkRecords(const std::string& path, int first,
                     const std::vector<EntryRecord>& records) {
    const int fd = open(ResolvePath(path).c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    std::string bytes(records.size() * EntryRecordSize, '\0');
    for (size_t i = 0; i < records.size(); ++i)
        EncodeEntryRecord(records[i], bytes.data() + i * EntryRecordSize);
    int error = 0;
    size_t done = 0;
    while (done < bytes.size() && error == 0) {
        const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done,
                                 RecordOffset(first) + off_t(done));
        if (n > 0) done += size_t(n);
        else if (n == 0) error = EIO;
        else if (errno != EINTR) error = errno;
    }
    if (close(fd) != 0 && error == 0) error = errno;
    return error;
}

bool ReadWorkRecords(const std::string& path, int first, int count,
                     std::vector<EntryRecord>& records) {
    records.clear();
    const int fd = open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char bytes[EntryRecordSize];
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        ssize_t n;
        do n = pread(fd, bytes, EntryRecordSize, RecordOffset(first + i));
        while (n < 0 && errno == EINTR);
        if (n < 0) ok = false;
        if (n != EntryRecordSize) break;   // the end, or a torn last record
        records.push_back(DecodeEntryRecord(bytes));
    }
    close(fd);
    return ok;
}

int CountWorkRecords(const std::string& path) {
    struct stat st;
    if (stat(ResolvePath(path).c_str(), &st) != 0) return -1;
    return int(st.st_size / EntryRecordSize);
}
