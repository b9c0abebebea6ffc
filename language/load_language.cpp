#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "language/compiled.h"
#include "language/language.h"
#include "platform/files.h"

namespace {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<std::FILE, CloseFile>;

struct LanguageFiles {
    OwnedFile Index, Texts;
    bool Open() const { return Index && Texts; }
};

LanguageFiles OpenLanguageFiles(const std::string& name) {
    return {OwnedFile(std::fopen(ResolvePath(name + ".idx").c_str(), "rbe")),
            OwnedFile(std::fopen(ResolvePath(name + ".cpl").c_str(), "rbe"))};
}

long FileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    return std::ftell(file);
}

// A compiled file this small is read at once: one read instead of a seek
// and a read per text, which a caller waits for before his first screen.
constexpr long LargestReadWhole = 64 * 1024;

struct TextsFile {
    std::FILE* file;
    long size;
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
    if (std::fseek(texts.file, static_cast<long>(start), SEEK_SET) != 0) return false;
    text.resize(static_cast<size_t>(record.Length));
    if (std::fread(text.data(), 1, text.size(), texts.file) == text.size()) return true;
    text.clear();
    return false;
}

TextsFile OpenTexts(std::FILE* file) {
    TextsFile texts{file, FileSize(file), {}};
    if (texts.size <= 0 || texts.size > LargestReadWhole) return texts;
    std::string bytes(static_cast<size_t>(texts.size), '\0');
    if (std::fseek(file, 0, SEEK_SET) == 0 &&
        std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size())
        texts.whole = std::move(bytes);
    return texts;
}

}  // namespace

int LoadLanguageTexts(const std::string& name, int first, int count,
                      std::vector<std::string>& texts) {
    texts.assign(static_cast<size_t>(std::max(count, 0)), std::string());
    if (first < 1 || count <= 0) return 0;
    const LanguageFiles files = OpenLanguageFiles(name);
    if (!files.Open()) return 0;
    const long skipped = static_cast<long>(first - 1) * IndexRecordSize;
    if (std::fseek(files.Index.get(), skipped, SEEK_SET) != 0) return 0;
    std::vector<char> records(static_cast<size_t>(count) * IndexRecordSize);
    const size_t recordCount =
        std::fread(records.data(), 1, records.size(), files.Index.get()) / IndexRecordSize;
    const TextsFile textsFile = OpenTexts(files.Texts.get());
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

    char records[LanguageTextCount * IndexRecordSize];
    const size_t recordCount =
        std::fread(records, 1, static_cast<size_t>(count) * IndexRecordSize,
                   files.Index.get()) / IndexRecordSize;
    const TextsFile texts = OpenTexts(files.Texts.get());

    int loaded = 0;
    for (size_t i = 0; i < recordCount; ++i) {
        const IndexRecord record = DecodeIndexRecord(records + i * IndexRecordSize);
        if (ReadText(texts, record, table[i + 1])) ++loaded;
    }
    return loaded;
}
