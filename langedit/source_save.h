// Writing edited entries back into their .lng source.
#pragma once
#include <string>
#include <vector>

#include "language/lng_entry.h"
#include "langedit/record_progress.h"
#include "platform/file_result.h"

// The new source: every comment line stays before the entry it preceded,
// entries are renumbered 1, 2, 3, ..., comments after the last entry are
// kept up to the first line that is not a comment. Lines end in CR LF.
std::string RewrittenSource(const std::vector<std::string>& oldLines,
                            const std::vector<EntryRecord>& entries,
                                  const RecordProgress& progress = nullptr);

// A temporary to take the source's place: the source's own name with
// ".parlex-" and `suffix` added, so it is never the source nor a file
// matched to it.
std::string TempSourcePath(const std::string& sourcePath, const std::string& suffix);

// Replaces the source through its temporary, created under a fresh name in
// the source's own directory (a name some file holds is passed over, never
// reused; a link is never followed) with the source's mode, and renamed over it, so a failed
// rename leaves the old source.
FileResult RewriteSource(const std::string& sourceName, const std::vector<EntryRecord>& entries,
                        const RecordProgress& progress = nullptr);
