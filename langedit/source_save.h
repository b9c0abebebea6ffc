// Writing edited entries back into their .lng source.
#pragma once
#include <string>
#include <vector>

#include "language/lng_entry.h"
#include "langedit/record_progress.h"

// The new source: every comment line stays before the entry it preceded,
// entries are renumbered 1, 2, 3, ..., comments after the last entry are
// kept up to the first line that is not a comment. Lines end in CR LF.
std::string RewrittenSource(const std::vector<std::string>& oldLines,
                            const std::vector<EntryRecord>& entries,
                            const RecordProgress& progress = nullptr);

// The temporary that takes the source's place: the source's own name with
// ".new" added, so it is never the source nor a file matched to it.
std::string TempSourcePath(const std::string& sourcePath);

// Replaces the source through its temporary, written afresh in the source's
// own directory (a left-over one is removed first, a link there is never
// followed) with the source's mode, and renamed over it, so a failed
// rename leaves the old source. Returns 0 or an errno value.
int RewriteSource(const std::string& sourceName, const std::vector<EntryRecord>& entries,
                  const RecordProgress& progress = nullptr);
