// Text files that come from outside (the letter, MSGFORM.CFG, a host's
// settings): read only when they are plain files of a sane size, opened so
// that a FIFO or a device under the name cannot hang msgform.
#pragma once
#include <string>
#include <vector>

// The poster's letter is a dozen lines; a sysop's MSGFORM.CFG a few dozen.
inline constexpr size_t kLetterMaxBytes = 64 * 1024;
inline constexpr size_t kTargetsMaxBytes = 64 * 1024;

// `path` is already resolved. Lines end in CR LF or LF; a DOS end-of-file
// mark after the last line is no line. False with `error` ("... is not a
// plain file", "... is larger than 65536 bytes", "cannot read ...").
bool ReadSmallTextFile(const std::string& path, size_t maxBytes, std::vector<std::string>& lines,
                       std::string& error);
