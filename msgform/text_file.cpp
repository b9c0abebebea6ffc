/*
 * Reads a plain file into lines under a size limit. ReadSmallTextFile opens the path, checks type
 * and size on the open descriptor, has ReadAll gather the bytes and Lines split them. `lines` is
 * emptied first and filled only on success; on failure `error` gets one message.
 */
#include "msgform/text_file.h"
#include "platform/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool ReadAll(int fd, size_t maxBytes, std::string& bytes) {
    char buffer[8192];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.append(buffer, size_t(n));
        // Stops at most one buffer past the limit; the caller's second size check turns this true
        // into an error.
        if (bytes.size() > maxBytes) return true;  // grew while we read it
    }
}

// "a\r\nb" and "a\nb\n" both give two lines, as a final LF opens no empty one. A closing 0x1A is
// dropped only when it stands alone or follows an LF.
std::vector<std::string> Lines(std::string bytes) {
    if (!bytes.empty() && bytes.back() == '\x1A' &&
        (bytes.size() == 1 || bytes[bytes.size() - 2] == '\n'))
        bytes.pop_back();
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace

bool ReadSmallTextFile(const std::string& path, size_t maxBytes, std::vector<std::string>& lines,
                       std::string& error) {
    lines.clear();
    // O_NONBLOCK keeps the open from waiting on a FIFO with no writer, which the file type check
    // then turns away.
    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.Valid()) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    const std::string tooLarge = path + " is larger than " + std::to_string(maxBytes) + " bytes";
    struct stat st;
    std::string bytes;
    bool ok = false;
    if (fstat(fd.Get(), &st) != 0) error = "cannot read " + path + ": " + std::strerror(errno);
    else if (!S_ISREG(st.st_mode)) error = path + " is not a plain file";
    else if (uint64_t(st.st_size) > maxBytes) error = tooLarge;
    else if (!ReadAll(fd.Get(), maxBytes, bytes)) error = "cannot read " + path + ": " + std::strerror(errno);
    else if (bytes.size() > maxBytes) error = tooLarge;
    else ok = true;
    if (ok) lines = Lines(std::move(bytes));
    return ok;
}
