// What a file operation gives back: success, or the errno value that says
// why not, carried unchanged to the message the sysop reads.
#pragma once
#include <cerrno>

struct FileResult {
    int error = 0;  // 0, or an errno value
    explicit operator bool() const { return error == 0; }
};

inline FileResult FileDone() { return {}; }
inline FileResult FileFailed(int error) { return {error}; }
// The errno the failed call just left; `fallback` when it left none.
inline FileResult LastFileError(int fallback = EIO) { return {errno ? errno : fallback}; }
