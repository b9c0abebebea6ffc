// Writing edited entries back into their .lng source.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "language/lng_entry.h"

constexpr char TempSourceName[] = "new.lng";

// Told the position (from 0) of each entry as it is written.
using RecordProgress = std::function<void(size_t)>;

// The new source: every comment line stays before the entry it preceded,
// entries are renumbered 1, 2, 3, ..., comments after the last entry are
// kept up to the first line that is not a comment. Lines end in CR LF.
std::string RewrittenSource(const std::vector<std::string>& oldLines,
                            const std::vector<EntryRecord>& entries,
                            const RecordProgress& progress = nullptr);

// Replaces the source through new.lng written in the source's own
// directory and renamed over it, so a failed rename leaves the old source.
// Returns 0 or an errno value.
int RewriteSource(const std::string& sourceName, const std::vector<EntryRecord>& entries,
                  const RecordProgress& progress = nullptr);
