// Records read and written in place in binary files (DOS names, through
// the file lookup): the host's user file holds every caller, so it is
// never rewritten whole, and bytes past a record stay as they are.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_result.h"

// Up to `count` bytes from `offset` (fewer at the end of the file).
FileResult ReadFileRange(const std::string& dosName, int64_t offset, size_t count,
                         std::string& bytes);
// Writes `bytes` at `offset`, never shortening the file; a missing file is
// created when `create` says so, else ENOENT.
FileResult WriteFileRange(const std::string& dosName, int64_t offset, const std::string& bytes,
                          bool create = true);
// The file's length in bytes, 0 for a missing file.
FileResult FileLengthOf(const std::string& dosName, int64_t& length);
