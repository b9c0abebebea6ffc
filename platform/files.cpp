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

// The entry of `dir` whose name equals `component` blind to case, or "".
std::string MatchInDirectory(const std::string& dir, const std::string& component) {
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

std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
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

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

}  // namespace

std::string ResolvePath(const std::string& dosName) {
    std::string name = TranslateName(dosName);
    if (name.empty() || Exists(name)) return name;

    std::string built = name[0] == '/' ? "/" : "";
    bool matching = true;  // once a directory is missing, the rest stays as given
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string component = name.substr(start, end - start);
        start = end + 1;
        if (component.empty()) continue;
        std::string path = Join(built, component);
        if (matching && !Exists(path)) {
            std::string match = MatchInDirectory(built, component);
            if (match.empty()) matching = false;
            else path = Join(built, match);
        }
        built = path;
    }
    if (name.back() == '/' && built.back() != '/') built += '/';
    return built;
}

int WriteWholeFile(const std::string& dosName, const std::string& bytes) {
    std::FILE* file = std::fopen(ResolvePath(dosName).c_str(), "wbe");
    if (!file) return errno ? errno : EIO;
    int error = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        error = errno ? errno : EIO;
    if (std::fclose(file) != 0 && !error) error = errno ? errno : EIO;
    return error;
}

bool ReadWholeFile(const std::string& dosName, std::string& bytes) {
    bytes.clear();
    FILE* f = std::fopen(ResolvePath(dosName).c_str(), "rbe");
    if (!f) return false;
    // One allocation for a big file (REMIND.DAT of a busy board).
    struct stat st;
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode)) bytes.reserve(st.st_size);
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) bytes.clear();
    return ok;
}

bool ReadTextLines(const std::string& dosName, std::vector<std::string>& lines) {
    lines.clear();
    std::string bytes;
    if (!ReadWholeFile(dosName, bytes)) return false;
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
    return true;
}

int OpenNoFollow(const std::string& path, int flags, mode_t mode) {
    // O_NONBLOCK only for the open itself: a FIFO must not block us before
    // the type check below.
    const int fd = open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, mode);
    if (fd < 0) return -1;
    struct stat st;
    int error = 0;
    if (fstat(fd, &st) != 0) error = errno;
    else if (!S_ISREG(st.st_mode)) error = EINVAL;
    else if (!(flags & O_NONBLOCK) && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        error = errno;
    if (error != 0) {
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

int CreateFreshFile(const std::string& path, mode_t mode) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
    return OpenNoFollow(path, O_WRONLY | O_CREAT | O_EXCL, mode);
}

int RemoveFile(const std::string& dosName) {
    return unlink(ResolvePath(dosName).c_str()) == 0 ? 0 : errno;
}

namespace {

struct PreparedReplace {
    std::string target, temp, dir;
};

// Writes and flushes the temporary beside the target; the rename comes later.
int PrepareReplace(const FileReplacement& file, PreparedReplace& prepared) {
    prepared.target = ResolvePath(file.dosName);
    if (prepared.target.empty()) return ENOENT;
    prepared.dir = DirectoryOf(prepared.target);
    prepared.temp = ResolvePath(Join(prepared.dir, BaseName(TranslateName(file.tempName))));

    mode_t mode = 0666;
    struct stat st;
    if (stat(prepared.target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;

    int fd = CreateFreshFile(prepared.temp, mode);
    if (fd < 0) return errno;
    int error = 0;
    if (!WriteAll(fd, *file.contents) || fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) unlink(prepared.temp.c_str());
    return error;
}

// Makes the new names durable too; a failure here loses nothing.
void SyncDirectory(const std::string& dir) {
    int dirFd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
}

}  // namespace

int ReplaceFiles(const std::vector<FileReplacement>& files) {
    std::vector<PreparedReplace> prepared(files.size());
    int error = 0;
    size_t written = 0;
    for (; written < files.size() && error == 0; ++written)
        error = PrepareReplace(files[written], prepared[written]);
    if (error != 0) {
        for (size_t i = 0; i + 1 < written; ++i) unlink(prepared[i].temp.c_str());
        return error;
    }
    for (size_t i = 0; i < prepared.size(); ++i) {
        if (rename(prepared[i].temp.c_str(), prepared[i].target.c_str()) != 0) {
            error = errno;
            for (size_t j = i; j < prepared.size(); ++j) unlink(prepared[j].temp.c_str());
            return error;
        }
    }
    for (const PreparedReplace& p : prepared) SyncDirectory(p.dir);
    return 0;
}

int ReplaceFile(const std::string& dosName, const std::string& tempName,
                const std::string& contents) {
    return ReplaceFiles({{dosName, tempName, &contents}});
}
