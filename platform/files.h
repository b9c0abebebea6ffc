// DOS file names on Linux: backslashes are separators, a drive prefix "X:"
// maps to the directory in NORVX_DRIVE_X (or is dropped), and each component is matched blind to case
// when the name as given does not exist. DOS text files: CR LF written; CR LF,
// lone LF and a last line without an end read as lines.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// The path to open for `dosName`. A name that matches nothing comes back
// translated but otherwise as given, so a new file is created under it.
std::string ResolvePath(const std::string& dosName);

bool ReadTextLines(const std::string& dosName, std::vector<std::string>& lines);
bool ReadWholeFile(const std::string& dosName, std::string& bytes);
// Creates or truncates the file and writes `bytes`; 0 or an errno value.
int WriteWholeFile(const std::string& dosName, const std::string& bytes);

// Opening files in directories other users may write to. `path` is already
// resolved. A symbolic link under the name is never followed (ELOOP), and
// anything but a regular file is refused (EINVAL), so a planted FIFO cannot
// hang the program. `flags` are open(2)'s; O_NOFOLLOW and O_CLOEXEC are added.
// Returns a descriptor, or -1 with errno set.
int OpenNoFollow(const std::string& path, int flags, mode_t mode = 0666);

// A fresh temporary of our own under `path`, open for writing: a stale entry
// (a crash's leftover, or a planted link) is removed first, then the file is
// created with O_EXCL. Returns a descriptor, or -1 with errno set.
int CreateFreshFile(const std::string& path, mode_t mode = 0666);

// Deletes the file; 0, or an errno value (ENOENT when there was none).
int RemoveFile(const std::string& dosName);

// Replaces `dosName` by a complete, flushed temporary written beside it under
// `tempName`, with one checked rename(2). Returns 0 or an errno value; on
// failure the old file stays.
int ReplaceFile(const std::string& dosName, const std::string& tempName,
                const std::string& contents);

struct FileReplacement {
    std::string dosName;
    std::string tempName;
    const std::string* contents;
};
// Several files replaced together: every temporary is written and flushed
// before the first rename, so a full disk changes none of them.
int ReplaceFiles(const std::vector<FileReplacement>& files);
