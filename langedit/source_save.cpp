/*
 * Writes edited entries back to the source by building the whole new text in memory, writing it to
 * a temporary beside the target and renaming that over it. Until the rename the old source is
 * untouched, so a failure on the way loses nothing of it. While the temporary exists it is
 * registered with the leftovers table, which removes it if the program ends early. RewriteSource
 * joins the steps, and errors travel back as a FileResult.
 */
#include "langedit/source_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "langedit/leftovers.h"
#include "platform/files.h"
#include "platform/unique_fd.h"

namespace {

// write may take fewer bytes than offered, so the loop goes on from `done`. An interrupted call is
// repeated; a result of 0 counts as an I/O error, as repeating it might never end.
FileResult WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += size_t(n);
        else if (n == 0) return FileFailed(EIO);
        else if (errno != EINTR) return LastFileError();
    }
    return FileDone();
}

// A rename is an entry in the directory, so the directory is synced for it to last through a
// crash. This is best effort: the new source is in place already and a failure is not reported.
// Keeping the slash makes "/a.lng" give "/" and not an empty name.
void SyncDirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const UniqueFd fd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) fsync(fd.Get());
}

// Names tried before giving up: each is taken only by a file that
// already holds it.
constexpr int FreshNameAttempts = 16;

std::string RandomSuffix() {
    static std::mt19937 pick{std::random_device{}()};
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // sizeof counts the closing NUL as well: 36 letters make 37, so the last index is 35.
    std::uniform_int_distribution<size_t> letter(0, sizeof Letters - 2);
    std::string suffix(6, ' ');
    for (char& c : suffix) c = Letters[letter(pick)];
    return suffix;
}

// A new file of our own beside `target`, under a name no file held: a file
// of the sysop's is never opened, replaced or removed.
FileResult CreateFresh(const std::string& target, mode_t mode, std::string& temp, UniqueFd& fd) {
    for (int attempt = 0; attempt < FreshNameAttempts; ++attempt) {
        temp = TempSourcePath(target, RandomSuffix());
        fd.Reset(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd.Valid()) return FileDone();
        // A taken name is the one failure worth another suffix; a missing right or a full disk
        // would meet the next name too.
        if (errno != EEXIST) return LastFileError();
    }
    return FileFailed(EEXIST);
}

// Writes, flushes and renames the temporary; on failure it is gone.
FileResult ReplaceThrough(const std::string& target, const std::string& contents) {
    struct stat old;
    // When no regular file stands at the target, there is no mode or owner to carry over and the
    // defaults apply.
    const bool haveOld = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t mode = haveOld ? old.st_mode & 07777 : 0666;
    std::string temp;
    UniqueFd fd;
    if (const FileResult made = CreateFresh(target, mode, temp, fd); !made) return made;
    if (!haveOld) ShareCreatedFile(fd.Get(), temp, 0666);
    // Registered before the first byte is written, so a signal during the write does not leave the
    // temporary behind.
    RemoveOnWayOut(temp, fd.Get());
    FileResult result = WriteAll(fd.Get(), contents);
    // The source keeps its mode (the umask narrowed the new file's) and,
    // where we may give it, its owner.
    if (haveOld && fchown(fd.Get(), old.st_uid, old.st_gid) != 0) {
    }
    // Comes after fchown, because a change of owner can clear the set-id bits of the mode.
    if (result && haveOld && fchmod(fd.Get(), old.st_mode & 07777) != 0) result = LastFileError();
    // The contents must reach the disk before the name points to them; otherwise a crash could
    // leave the source's name on an incomplete file.
    if (result && fsync(fd.Get()) != 0) result = LastFileError();
    if (result && rename(temp.c_str(), target.c_str()) != 0) result = LastFileError();
    if (!result) unlink(temp.c_str());
    // Both outcomes are settled by now, renamed or unlinked. The slot is found by descriptor
    // number, so it is released before the close frees that number.
    KeepOnWayOut(fd.Get());
    if (const FileResult closed = fd.Close(); !closed && result) result = closed;
    if (result) SyncDirectoryOf(target);
    return result;
}

}  // namespace

// Walks old lines and entries side by side. Old lines "comment, entry, comment, entry" with two
// entries give the first comment, entry 1, the second comment and entry 2.
std::string RewrittenSource(const std::vector<std::string>& oldLines,
                            const std::vector<EntryRecord>& entries,
                            const RecordProgress& progress) {
    std::string out;
    size_t line = 0;
    auto copyComments = [&] {
        for (; line < oldLines.size() && IsCommentLine(oldLines[line]); ++line)
            out += oldLines[line] + "\r\n";
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        copyComments();
        // Steps over one old line per entry. When there are more entries than old lines, the rest
        // are simply added at the end.
        if (line < oldLines.size()) ++line;   // the entry line being replaced
        // Entries are numbered from 1 in the file, while `progress` is told positions from 0.
        out += WriteEntryLine(static_cast<int>(i + 1), entries[i]) + "\r\n";
        if (progress) progress(i);
    }
    copyComments();
    return out;
}

std::string TempSourcePath(const std::string& sourcePath, const std::string& suffix) {
    return sourcePath + ".parlex-" + suffix;
}

FileResult RewriteSource(const std::string& sourceName, const std::vector<EntryRecord>& entries,
                         const RecordProgress& progress) {
    // The old lines are read in full before anything is written, as their comments go into the new
    // text; a source that cannot be read is left as it is.
    std::vector<std::string> oldLines;
    if (const FileResult read = ReadTextLines(sourceName, oldLines); !read) return read;
    // The temporary is made beside this resolved path and renamed over it, not over the name as
    // given.
    const std::string target = ResolvePath(sourceName);
    if (target.empty()) return FileFailed(ENOENT);
    return ReplaceThrough(target, RewrittenSource(oldLines, entries, progress));
}
