// Lines of a .lng source: every entry line that reads, and that the editor
// would accept (text within its maximum), is written back and reads back as
// itself; its lng.ind record decodes as itself.
#include <cstring>
#include <string>

#include "language/lng_entry.h"
#include "tests/fuzz/scratch_dir.h"

namespace {

void CheckLine(const std::string& line, int number) {
    if (IsCommentLine(line)) return;
    EntryRecord entry;
    std::memset(&entry, 0, sizeof entry);
    if (ReadEntryLine(line, entry) != EntryLineStatus::Ok) return;
    FUZZ_CHECK(entry.MaxLength >= 0 && entry.MaxLength <= MaxLengthLimit);
    FUZZ_CHECK(entry.TrailingSpaces <= entry.TextLength);
    char bytes[EntryRecordSize];
    EncodeEntryRecord(entry, bytes);
    const EntryRecord decoded = DecodeEntryRecord(bytes);
    FUZZ_CHECK(EntryText(decoded) == EntryText(entry));
    if (entry.TextLength > entry.MaxLength) return;
    EntryRecord again;
    std::memset(&again, 0, sizeof again);
    FUZZ_CHECK(ReadEntryLine(WriteEntryLine(number, entry), again) == EntryLineStatus::Ok);
    FUZZ_CHECK(EntryText(again) == EntryText(entry));
    FUZZ_CHECK(again.MaxLength == entry.MaxLength);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    int number = 1;
    while (start <= bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        CheckLine(line, number++);
        start = end + 1;
    }
    return 0;
}
