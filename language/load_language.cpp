#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

#include "language/compiled.h"
#include "language/language.h"
#include "platform/files.h"

namespace {

// Opened without waiting, so a FIFO under a language's name cannot hang a
// caller's session: it is no language.
struct LanguageFiles {
    UniqueFd Index, Texts;
    bool Open() const { return Index.Valid() && Texts.Valid(); }
};

LanguageFiles OpenLanguageFiles(const std::string& name) {
    LanguageFiles files;
    OpenForReading(name + ".idx", files.Index);
    OpenForReading(name + ".cpl", files.Texts);
    return files;
}

// Up to `count` bytes at `at`: fewer at the end of the file, none on an error.
std::string ReadAt(int fd, int64_t at, size_t count) {
    std::string bytes;
    ReadUpTo(fd, at, count, bytes);
    return bytes;
}

// A compiled file this small is read at once: one read instead of one per
// text, which a caller waits for before his first screen.
constexpr int64_t LargestReadWhole = 64 * 1024;

struct TextsFile {
    int fd;
    int64_t size;
    std::string whole;  // the file's bytes when it is small, else empty
};

// The text of one record, or false when the record points outside the
// .cpl file or the read fails.
bool ReadText(const TextsFile& texts, const IndexRecord& record, std::string& text) {
    if (record.Offset < 0 || record.Length < 0) return false;
    const int64_t start = int64_t{record.Offset} + 1;
    if (start + record.Length > texts.size) return false;
    if (!texts.whole.empty()) {
        text.assign(texts.whole, static_cast<size_t>(start), static_cast<size_t>(record.Length));
        return true;
    }
    text = ReadAt(texts.fd, start, static_cast<size_t>(record.Length));
    if (text.size() == static_cast<size_t>(record.Length)) return true;
    text.clear();
    return false;
}

TextsFile OpenTexts(int fd) {
    struct stat st;
    TextsFile texts{fd, fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? int64_t(st.st_size) : 0, {}};
    if (texts.size <= 0 || texts.size > LargestReadWhole) return texts;
    std::string bytes = ReadAt(fd, 0, static_cast<size_t>(texts.size));
    if (int64_t(bytes.size()) == texts.size) texts.whole = std::move(bytes);
    return texts;
}

}  // namespace

int LoadLanguageTexts(const std::string& name, int first, int count,
                      std::vector<std::string>& texts) {
    texts.assign(static_cast<size_t>(std::max(count, 0)), std::string());
    if (first < 1 || count <= 0) return 0;
    const LanguageFiles files = OpenLanguageFiles(name);
    if (!files.Open()) return 0;
    const std::string records = ReadAt(files.Index.Get(), int64_t(first - 1) * IndexRecordSize,
                                       static_cast<size_t>(count) * IndexRecordSize);
    const size_t recordCount = records.size() / IndexRecordSize;
    const TextsFile textsFile = OpenTexts(files.Texts.Get());
    int loaded = 0;
    for (size_t i = 0; i < recordCount; ++i) {
        const IndexRecord record = DecodeIndexRecord(records.data() + i * IndexRecordSize);
        if (ReadText(textsFile, record, texts[i])) ++loaded;
    }
    return loaded;
}

int LoadLanguage(const std::string& name, LanguageTable& table, int count) {
    count = std::clamp(count, 0, LanguageTextCount);
    for (int n = 1; n <= count; ++n) table[n].clear();

    const LanguageFiles files = OpenLanguageFiles(name);
    if (!files.Open()) return 0;

    const std::string records =
        ReadAt(files.Index.Get(), 0, static_cast<size_t>(count) * IndexRecordSize);
    const size_t recordCount = records.size() / IndexRecordSize;
    const TextsFile texts = OpenTexts(files.Texts.Get());

    int loaded = 0;
    for (size_t i = 0; i < recordCount; ++i) {
        const IndexRecord record = DecodeIndexRecord(records.data() + i * IndexRecordSize);
        if (ReadText(texts, record, table[i + 1])) ++loaded;
    }
    return loaded;
}
