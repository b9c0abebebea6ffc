// The compiled pair of a language: .cpl holds every text as a length byte
// and its bytes, .idx one 6-byte IndexRecord per text.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "language/lng_entry.h"
#include "platform/file_result.h"

constexpr int IndexRecordSize = 6;

struct IndexRecord {
    int32_t Offset;   // of the entry's length byte in the .cpl file
    int16_t Length;   // text bytes after that length byte
};

// Little-endian, 6 bytes.
void EncodeIndexRecord(const IndexRecord& record, char* bytes);
IndexRecord DecodeIndexRecord(const char* bytes);

// Both files' contents for `entries` in order, trailing spaces removed
// from every text.
void CompileEntries(const std::vector<EntryRecord>& entries, std::string& cpl,
                    std::string& idx);

// `sourceName` with its extension (if any) replaced by `extension`, e.g.
// "LANG\\FRENCH.LNG" and ".cpl" give "LANG\\FRENCH.cpl".
std::string CompiledFileName(const std::string& sourceName,
                             const std::string& extension);

// Replaces the pair as one; on failure the old pair stays.
FileResult WriteCompiledLanguage(const std::vector<EntryRecord>& entries,
                                 const std::string& cplName, const std::string& idxName);

// The pair named after `base` + ".cpl" and + ".idx".
FileResult WriteCompiledLanguage(const std::vector<EntryRecord>& entries,
                                 const std::string& base);
