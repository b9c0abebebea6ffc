/*
 * Packs language entries into two byte strings, one of texts and one of fixed-size index records,
 * and replaces both files in one step. CompileEntries does the packing in memory before anything
 * is written. A running offset ties each index record to its text, so the entries' order decides
 * the text numbers.
 */
#include "language/compiled.h"

#include "platform/files.h"

// Offset 300 is stored as the bytes 2C 01 00 00, and length 5 as 05 00, whatever the byte order of
// the machine.
void EncodeIndexRecord(const IndexRecord& record, char* bytes) {
    const uint32_t offset = static_cast<uint32_t>(record.Offset);
    const uint16_t length = static_cast<uint16_t>(record.Length);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(offset >> (8 * i));
    bytes[4] = static_cast<char>(length);
    bytes[5] = static_cast<char>(length >> 8);
}

IndexRecord DecodeIndexRecord(const char* bytes) {
    uint32_t offset = 0;
    // Through uint8_t first: where char is signed, a byte such as FF would otherwise widen to a
    // negative number and set all the higher bits.
    for (int i = 0; i < 4; ++i)
        offset |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
    const uint16_t length = static_cast<uint16_t>(
        static_cast<uint8_t>(bytes[4]) | static_cast<uint8_t>(bytes[5]) << 8);
    return {static_cast<int32_t>(offset), static_cast<int16_t>(length)};
}

void CompileEntries(const std::vector<EntryRecord>& entries, std::string& cpl,
                    std::string& idx) {
    cpl.clear();
    idx.clear();
    int32_t offset = 0;
    for (const EntryRecord& entry : entries) {
        // "Yes " and "No" become 3,Yes,2,No with offsets 0 and 4: each text moves the offset by
        // its length plus the length byte. An empty text still gets its record and a zero length
        // byte, so later texts keep their numbers. One byte is enough, as TextLength cannot exceed
        // 255.
        const std::string text = WithoutTrailingSpaces(EntryText(entry));
        char record[IndexRecordSize];
        EncodeIndexRecord({offset, static_cast<int16_t>(text.size())}, record);
        idx.append(record, IndexRecordSize);
        cpl += static_cast<char>(text.size());
        cpl += text;
        offset += static_cast<int32_t>(text.size() + 1);
    }
}

std::string CompiledFileName(const std::string& sourceName,
                             const std::string& extension) {
    const size_t separator = sourceName.find_last_of("/\\:");
    // A dot counts only after the last separator: "LANG.D/FRENCH" has no extension and keeps its
    // whole name.
    const size_t dot = sourceName.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (separator == std::string::npos || dot > separator);
    return (hasExtension ? sourceName.substr(0, dot) : sourceName) + extension;
}

FileResult WriteCompiledLanguage(const std::vector<EntryRecord>& entries,
                                 const std::string& cplName, const std::string& idxName) {
    std::string cpl, idx;
    CompileEntries(entries, cpl, idx);
    // Both flushed before either takes its name: a door starting meanwhile, or
    // a full disk, never meets a new text file with an old index.
    // Temporaries named after their targets, as two languages may be
    // compiled side by side in one directory.
    return ReplaceTogether({{cplName, cplName + ".new", &cpl}, {idxName, idxName + ".new", &idx}});
}

FileResult WriteCompiledLanguage(const std::vector<EntryRecord>& entries,
                                 const std::string& base) {
    return WriteCompiledLanguage(entries, base + ".cpl", base + ".idx");
}
