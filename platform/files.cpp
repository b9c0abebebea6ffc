#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// "C:\X\Y" -> "<NORVX_DRIVE_C>/X/Y", or "/X/Y" when the drive is not mapped.
std::string TranslateName(const std::string& dosName) {
    std::string name = dosName;
    for (char& c : name)
        if (c == '\\') c = '/';
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(uint8_t(name[0]))) {
        std::string variable = "NORVX_DRIVE_";
        variable += char(std::toupper(uint8_t(name[0])));
        std::string rest = name.substr(2);
        const char* root = std::getenv(variable.c_str());
        if (root && *root) {
            std::string prefix = root;
            while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
            if (rest.empty()) return prefix;
            return prefix == "/" && rest[0] == '/' ? rest
                 : rest[0] == '/'                  ? prefix + rest
                                                   : prefix + "/" + rest;
        }
        return rest;
    }
    return name;
}

std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// The entry of `dir` whose name equals `component` blind to case, or "";
// of several, the least in byte order. That is the upper-case spelling
// whenever it is there, so it is looked for first: DOS programs write
// upper case, and a look costs far less than reading the directory.
std::string MatchInDirectory(const std::string& dir, const std::string& component) {
    std::string upper = component;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (upper != component && Exists(Join(dir, upper))) return upper;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return "";
    std::string best;
    while (dirent* entry = readdir(d)) {
        if (strcasecmp(entry->d_name, component.c_str()) != 0) continue;
        if (best.empty() || best > entry->d_name) best = entry->d_name;  // same pick every time
    }
    closedir(d);
    return best;
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first failure of the two: a write, then the close that may show a
// write the kernel could not finish.
FileResult WrittenAndClosed(UniqueFd& fd, const std::string& bytes) {
    const FileResult written = WriteFully(fd.Get(), bytes);
    const FileResult closed = fd.Close();
    return written ? closed : written;
}

}  // namespace

FileResult WriteFully(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return LastFileError();
        done += size_t(n);
    }
    return FileDone();
}

std::string ResolvePath(const std::string& dosName) {
    std::string name = TranslateName(dosName);
    if (name.empty() || Exists(name)) return name;

    std::string built = name[0] == '/' ? "/" : "";
    bool matching = true;  // once a directory is missing, the rest stays as given
    bool asGiven = true;   // `built` is still the name's own prefix
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string component = name.substr(start, end - start);
        start = end + 1;
        if (component.empty()) continue;
        std::string path = Join(built, component);
        // The whole name as given was just found missing: no need to look again.
        const bool knownMissing = asGiven && end == name.size();
        if (matching && (knownMissing || !Exists(path))) {
            std::string match = MatchInDirectory(built, component);
            if (match.empty()) matching = false;
            else path = Join(built, match);
            asGiven = asGiven && match == component;
        }
        built = path;
    }
    if (name.back() == '/' && built.back() != '/') built += '/';
    return built;
}

FileResult WriteWholeFile(const std::string& dosName, const std::string& bytes) {
    const std::string path = ResolvePath(dosName);
    constexpr int Flags = O_WRONLY | O_TRUNC | O_CLOEXEC;
    UniqueFd fd(open(path.c_str(), Flags));
    if (!fd.Valid() && errno == ENOENT) {
        fd.Reset(open(path.c_str(), Flags | O_CREAT | O_EXCL, 0666));
        if (fd.Valid()) ShareCreatedFile(fd.Get(), path, 0666);
    }
    if (!fd.Valid()) return LastFileError();
    return WrittenAndClosed(fd, bytes);
}

namespace {

constexpr size_t ReadBufferSize = 64 * 1024;

FileResult ReadAllFrom(int fd, std::string& bytes) {
    struct stat st;
    if (fstat(fd, &st) != 0) return LastFileError();
    // One allocation for a big file (a busy board's user file).
    if (S_ISREG(st.st_mode)) bytes.reserve(size_t(st.st_size));
    char buffer[ReadBufferSize];
    for (;;) {
        errno = 0;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LastFileError();
        if (n == 0) return FileDone();
        bytes.append(buffer, size_t(n));
    }
}

}  // namespace

FileResult ReadUpTo(int fd, int64_t at, size_t count, std::string& bytes) {
    bytes.resize(count);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = pread(fd, bytes.data() + done, count - done, off_t(at + int64_t(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const FileResult failed = LastFileError();
            bytes.clear();
            return failed;
        }
        if (n == 0) break;
        done += size_t(n);
    }
    bytes.resize(done);
    return FileDone();
}

// Opened without waiting: a FIFO or a socket under the name, which nobody
// may ever write, is refused (EINVAL) before the first read could hang.
FileResult OpenForReading(const std::string& dosName, UniqueFd& fd) {
    fd.Reset(open(ResolvePath(dosName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.Valid()) return LastFileError();
    struct stat st;
    FileResult result = FileDone();
    if (fstat(fd.Get(), &st) != 0) result = LastFileError();
    else if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) result = FileFailed(EINVAL);
    // A device is read as it always was, waiting for its bytes.
    else if (!S_ISREG(st.st_mode) && fcntl(fd.Get(), F_SETFL, 0) != 0) result = LastFileError();
    if (!result) fd.Reset();
    return result;
}

FileResult ReadWholeFile(const std::string& dosName, std::string& bytes) {
    bytes.clear();
    UniqueFd fd;
    FileResult result = OpenForReading(dosName, fd);
    if (result) result = ReadAllFrom(fd.Get(), bytes);
    fd.Reset();
    if (!result) {
        bytes.clear();
        errno = result.error;  // for callers that still read errno
    }
    return result;
}

FileResult ReadTextLines(const std::string& dosName, std::vector<std::string>& lines) {
    lines.clear();
    std::string bytes;
    if (const FileResult read = ReadWholeFile(dosName, bytes); !read) return read;
    // A DOS end-of-file mark after the last line is not a line of its own.
    if (!bytes.empty() && bytes.back() == '\x1A' &&
        (bytes.size() == 1 || bytes[bytes.size() - 2] == '\n'))
        bytes.pop_back();
    lines.reserve(std::count(bytes.begin(), bytes.end(), '\n') + 1);
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        bool last = end == std::string::npos;
        if (last) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return FileDone();
}

namespace {

struct stat DirectoryStat(const std::string& path, bool& ok) {
    struct stat dir{};
    const std::string name = DirectoryOf(path);
    ok = stat(name.empty() ? "." : name.c_str(), &dir) == 0;
    return dir;
}

// A directory its group shares: the group may write, the world may not
// (a world-writable /tmp shares nothing with its group).
bool SharedByGroup(const struct stat& dir) {
    return (dir.st_mode & S_IWGRP) && !(dir.st_mode & S_IWOTH);
}

// The umask may have taken the group's write away; a file the group may
// not read at all (`mode` asked for none) stays private.
void ShareWithGroup(int fd, const struct stat& dir, mode_t mode) {
    if (!SharedByGroup(dir) || !(mode & S_IRWXG)) return;
    struct stat now;
    if (fstat(fd, &now) != 0) return;
    // Only one of the group may give it; the directory's set-group-ID bit
    // gives it to anyone. Without it the file keeps its own group, unshared.
    if (now.st_gid != dir.st_gid && fchown(fd, uid_t(-1), dir.st_gid) != 0) return;
    const mode_t permissions = now.st_mode & 07777;
    const mode_t shared = permissions | S_IRGRP | S_IWGRP;
    if (shared != permissions && fchmod(fd, shared) != 0) {
        // The umask's mode stays.
    }
}

void ShareReplacement(int fd, const std::string& path, mode_t mode) {
    bool ok = false;
    const struct stat dir = DirectoryStat(path, ok);
    if (ok) ShareWithGroup(fd, dir, mode);
}

}  // namespace

// Root's new file in somebody else's directory goes to that somebody; in a
// directory shared by a group the file is the group's to write too, or a
// root-run poster would lock the door's users out of it.
void ShareCreatedFile(int fd, const std::string& path, mode_t mode) {
    bool ok = false;
    const struct stat dir = DirectoryStat(path, ok);
    if (!ok) return;
    if (geteuid() == 0 && dir.st_uid != 0 && fchown(fd, dir.st_uid, dir.st_gid) != 0) {
        // Nothing lost: the file stays root's, as before.
    }
    ShareWithGroup(fd, dir, mode);
}

namespace {

FileResult CheckedRegular(int fd, int flags) {
    struct stat st;
    if (fstat(fd, &st) != 0) return LastFileError();
    if (!S_ISREG(st.st_mode)) return FileFailed(EINVAL);
    if (!(flags & O_NONBLOCK) && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return LastFileError();
    return FileDone();
}

// Done `attempts` times over when the file is made and removed meanwhile.
constexpr int OpenAttempts = 3;

}  // namespace

FileResult OpenNoFollow(const std::string& path, int flags, UniqueFd& fd, mode_t mode) {
    fd.Reset();
    // O_NONBLOCK only for the open itself: a FIFO must not block us before
    // the type check.
    const int base = (flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK) & ~O_CREAT;
    const bool exclusive = (flags & O_CREAT) && (flags & O_EXCL);
    // With O_CREAT the file is opened as it is when there, else created with
    // O_EXCL, so we know whether it is new.
    for (int attempt = 0; attempt < OpenAttempts; ++attempt) {
        bool created = false;
        errno = 0;
        UniqueFd opened(exclusive ? -1 : open(path.c_str(), base, mode));
        if (!opened.Valid() && (flags & O_CREAT) && (exclusive || errno == ENOENT)) {
            opened.Reset(open(path.c_str(), base | O_CREAT | O_EXCL, mode));
            created = opened.Valid();
            if (!created && errno == EEXIST && !exclusive) continue;  // made meanwhile
        }
        // A FIFO nobody reads, or a socket, fails the open itself: it is no
        // regular file either.
        if (!opened.Valid()) return errno == ENXIO ? FileFailed(EINVAL) : LastFileError();
        if (created) ShareCreatedFile(opened.Get(), path, mode);
        const FileResult checked = CheckedRegular(opened.Get(), flags);
        if (checked) fd = std::move(opened);
        return checked;
    }
    return FileFailed(EAGAIN);
}

std::string FileErrorText(const FileResult& result) {
    return result.error == EINVAL ? "not a plain file" : std::strerror(result.error);
}

FileResult CreateFreshFile(const std::string& path, UniqueFd& fd, mode_t mode) {
    fd.Reset();
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return LastFileError();
    return OpenNoFollow(path, O_WRONLY | O_CREAT | O_EXCL, fd, mode);
}

FileResult AppendToFile(const std::string& dosName, const std::string& bytes) {
    UniqueFd fd;
    if (const FileResult opened = OpenNoFollow(ResolvePath(dosName), O_WRONLY | O_CREAT | O_APPEND, fd);
        !opened)
        return opened;
    return WrittenAndClosed(fd, bytes);
}

FileResult RemoveFile(const std::string& dosName) {
    return unlink(ResolvePath(dosName).c_str()) == 0 ? FileDone() : LastFileError();
}

namespace {

constexpr size_t ReplaceBufferSize = 64 * 1024;
// Write for others is never carried over: no file we write is world-writable.
constexpr mode_t PermissionBits = 0777 & ~mode_t(S_IWOTH);

// The umask narrowed the create; the old file's readers and writers (other
// nodes, other users of its group) must keep their access. Owner and group
// change only where the process may; the group alone is tried when the
// owner cannot be given.
void KeepModeAndOwner(int fd, const struct stat& old) {
    struct stat now;
    if (fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
        if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, uid_t(-1), old.st_gid) != 0) {
            // Ours, then, as any new file would be.
        }
    }
    if (fchmod(fd, old.st_mode & PermissionBits) != 0) {
        // The umask's mode stays; the replace itself still holds.
    }
}

void FlushPending(StreamedReplace& r) {
    if (r.Result && !r.Pending.empty()) r.Result = WriteFully(r.Fd.Get(), r.Pending);
    r.Pending.clear();
}

// Flushed to the disk and closed; the rename comes later.
FileResult SealReplace(StreamedReplace& r) {
    FlushPending(r);
    if (r.Result && fsync(r.Fd.Get()) != 0) r.Result = LastFileError();
    const FileResult closed = r.Fd.Close();
    if (r.Result) r.Result = closed;
    if (!r.Result) unlink(r.Temp.c_str());
    return r.Result;
}

// Makes the new names durable too; a failure here loses nothing.
void SyncDirectory(const std::string& dir) {
    const UniqueFd dirFd(open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.Valid()) fsync(dirFd.Get());
}

}  // namespace

FileResult BeginReplace(const std::string& dosName, const std::string& tempName, StreamedReplace& r) {
    r = StreamedReplace();
    r.Target = ResolvePath(dosName);
    if (r.Target.empty()) return r.Result = FileFailed(ENOENT);
    r.Dir = DirectoryOf(r.Target);
    r.Temp = ResolvePath(Join(r.Dir, BaseName(TranslateName(tempName))));
    struct stat old;
    const bool hadOld = lstat(r.Target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t mode = hadOld ? old.st_mode & PermissionBits : 0666;
    if (!(r.Result = CreateFreshFile(r.Temp, r.Fd, mode))) return r.Result;
    if (hadOld) {
        KeepModeAndOwner(r.Fd.Get(), old);
        ShareReplacement(r.Fd.Get(), r.Temp, mode);
    }
    return FileDone();
}

void WriteReplace(StreamedReplace& r, const std::string& bytes) {
    // After an error nothing more is kept: what a caller put into Pending
    // itself would otherwise pile up to the size of the whole file.
    if (!r.Result) {
        r.Pending.clear();
        return;
    }
    r.Pending += bytes;
    if (r.Pending.size() >= ReplaceBufferSize) FlushPending(r);
}

FileResult CommitReplace(StreamedReplace& r) {
    if (!r.Fd.Valid()) return r.Result ? FileFailed(EBADF) : r.Result;
    if (!SealReplace(r)) return r.Result;
    if (rename(r.Temp.c_str(), r.Target.c_str()) != 0) {
        r.Result = LastFileError();
        unlink(r.Temp.c_str());
        return r.Result;
    }
    SyncDirectory(r.Dir);
    return FileDone();
}

void AbandonReplace(StreamedReplace& r) {
    if (!r.Fd.Valid()) return;
    r.Fd.Reset();
    unlink(r.Temp.c_str());
}

FileResult ReplaceTogether(const std::vector<FileReplacement>& files) {
    std::vector<StreamedReplace> prepared(files.size());
    FileResult result;
    size_t written = 0;
    for (; written < files.size() && result; ++written) {
        StreamedReplace& r = prepared[written];
        result = BeginReplace(files[written].dosName, files[written].tempName, r);
        if (result) r.Result = WriteFully(r.Fd.Get(), *files[written].contents);
        if (result) result = SealReplace(r);
    }
    if (!result) {
        for (size_t i = 0; i + 1 < written; ++i) unlink(prepared[i].Temp.c_str());
        return result;
    }
    for (size_t i = 0; i < prepared.size(); ++i) {
        if (rename(prepared[i].Temp.c_str(), prepared[i].Target.c_str()) != 0) {
            result = LastFileError();
            for (size_t j = i; j < prepared.size(); ++j) unlink(prepared[j].Temp.c_str());
            return result;
        }
    }
    for (const StreamedReplace& r : prepared) SyncDirectory(r.Dir);
    return FileDone();
}

FileResult ReplaceFile(const FileReplacement& file) { return ReplaceTogether({file}); }
