#include "langedit/work_file.h"


#include "platform/files.h"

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
