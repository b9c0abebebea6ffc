// The editor's two file steps around an editing session: the source into
// the work file before, the work file into the compiled pair after.
#pragma once
#include <string>

#include "language/lng_source.h"
#include "langedit/source_save.h"

// Reads and checks the source and creates the work file from it. When the
// source is refused no work file is left behind.
SourceResult LoadSourceToWorkFile(const std::string& sourceName,
                                  const std::string& workPath);

// Compiles the work file's entries into the source's .cpl and .idx (same
// directory and base name). Returns 0 or an errno value.
int CompileWorkFile(const std::string& workPath, const std::string& sourceName,
                    const RecordProgress& progress = nullptr);
