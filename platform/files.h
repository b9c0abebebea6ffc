// DOS file names on Linux: backslashes are separators, a drive prefix "X:"
// maps to the directory in NORVX_DRIVE_X (or is dropped), and each component is matched blind to case
// when the name as given does not exist. DOS text files: CR LF written; CR LF,
// lone LF and a last line without an end read as lines.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/file_result.h"
#include "platform/unique_fd.h"

// The path to open for `dosName`. A name that matches nothing comes back
// translated but otherwise as given, so a new file is created under it.
std::string ResolvePath(const std::string& dosName);

// A failure carries the cause (EISDIR for a directory, EINVAL for a FIFO
// or a socket, which are refused rather than waited on); errno is left
// holding it too.
FileResult ReadTextLines(const std::string& dosName, std::vector<std::string>& lines);
FileResult ReadWholeFile(const std::string& dosName, std::string& bytes);
// Up to `count` bytes of `fd` from `at`, across short reads and signals:
// fewer only where the file ends. A failed read leaves `bytes` empty and
// gives its cause.
FileResult ReadUpTo(int fd, int64_t at, size_t count, std::string& bytes);
// Opens `dosName` to read as ReadWholeFile does, without waiting: a FIFO or
// a socket is refused (EINVAL), a device is read as it always was.
FileResult OpenForReading(const std::string& dosName, UniqueFd& fd);
// Creates or truncates the file and writes `bytes`.
FileResult WriteWholeFile(const std::string& dosName, const std::string& bytes);
// Writes all of `bytes` to `fd`, across short writes and signals.
FileResult WriteFully(int fd, const std::string& bytes);

// Opening files in directories other users may write to. `path` is already
// resolved. A symbolic link under the name is never followed (ELOOP), and
// anything but a regular file is refused (EINVAL), so a planted FIFO cannot
// hang the program. `flags` are open(2)'s; O_NOFOLLOW and O_CLOEXEC are added.
// On success `fd` holds the file; on failure it holds nothing.
FileResult OpenNoFollow(const std::string& path, int flags, UniqueFd& fd, mode_t mode = 0666);
// The cause in the sysop's words: "not a plain file" for OpenNoFollow's
// refusal, strerror's text for any other.
std::string FileErrorText(const FileResult& result);

// A fresh temporary of our own under `path`, open for writing: a stale entry
// (a crash's leftover, or a planted link) is removed first, then the file is
// created with O_EXCL.
// A file that either of these creates is shared as ShareCreatedFile says, so
// a run as root leaves nothing the other programs cannot open.
FileResult CreateFreshFile(const std::string& path, UniqueFd& fd, mode_t mode = 0666);

// What OpenNoFollow does to a file it created, for files created otherwise
// (`mode` as given to open(2)): in a directory shared by a group (group-
// writable, not world-writable) the file gets the directory's group and the
// group's read and write, unless `mode` gives the group nothing; root's new
// file in another user's directory goes to that user.
void ShareCreatedFile(int fd, const std::string& path, mode_t mode);

// Appends `bytes` to `dosName` (created when absent) in one write, through
// OpenNoFollow.
FileResult AppendToFile(const std::string& dosName, const std::string& bytes);

// Deletes the file; ENOENT when there was none.
FileResult RemoveFile(const std::string& dosName);

struct FileReplacement {
    std::string dosName;
    std::string tempName;
    const std::string* contents;
};
// Replaces `dosName` by a complete, flushed temporary written beside it under
// `tempName`, with one checked rename(2); on failure the old file stays. The
// temporary is a fresh file (CreateFreshFile) and the new file keeps the old
// one's mode (but never write for others) and, where the process may, its
// owner and group; in a directory shared by a group it is the directory's
// group's to write.
FileResult ReplaceFile(const FileReplacement& file);
// Several files replaced together: every temporary is written and flushed
// before the first rename, so a full disk changes none of them.
FileResult ReplaceTogether(const std::vector<FileReplacement>& files);

// The same replace for contents too big to hold: BeginReplace creates the
// temporary, WriteReplace adds to it through a buffer (the first error sticks
// and comes back from CommitReplace), CommitReplace flushes it and renames it
// over the target, AbandonReplace removes it and leaves the target alone.
struct StreamedReplace {
    std::string Target, Temp, Dir;
    UniqueFd Fd;
    std::string Pending;
    FileResult Result;
};
FileResult BeginReplace(const std::string& dosName, const std::string& tempName, StreamedReplace& r);
void WriteReplace(StreamedReplace& r, const std::string& bytes);
FileResult CommitReplace(StreamedReplace& r);
void AbandonReplace(StreamedReplace& r);
