// The work file's entries compiled into the source's .cpl and .idx (same
// directory and base name).
#pragma once
#include <string>

#include "langedit/record_progress.h"
#include "platform/file_result.h"

FileResult CompileWorkFile(const std::string& sourceName, const RecordProgress& progress = nullptr);
