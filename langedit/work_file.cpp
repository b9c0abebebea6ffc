#include "langedit/work_file.h"

#include <cerrno>
#include <cstdio>

#include "platform/files.h"

int WriteWorkFile(const std::string& path, const std::vector<EntryRecord>& entries) {
    std::string bytes(entries.size() * EntryRecordSize, '\0');
    for (size_t i = 0; i < entries.size(); ++i)
        EncodeEntryRecord(entries[i], bytes.data() + i * EntryRecordSize);
    std::FILE* file = std::fopen(ResolvePath(path).c_str(), "wbe");
    if (!file) return errno ? errno : EIO;
    int error = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        error = errno ? errno : EIO;
    if (std::fclose(file) != 0 && !error) error = errno ? errno : EIO;
    return error;
}

bool ReadWorkFile(const std::string& path, std::vector<EntryRecord>& entries) {
    entries.clear();
    std::string bytes;
    if (!ReadWholeFile(path, bytes) || bytes.size() % EntryRecordSize != 0) return false;
    for (size_t at = 0; at < bytes.size(); at += EntryRecordSize)
        entries.push_back(DecodeEntryRecord(bytes.data() + at));
    return true;
}
