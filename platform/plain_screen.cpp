#include "platform/plain_screen.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "platform/cp437.h"

namespace {

// An output nobody reads any more (a closed pipe) must not end the program
// in the middle of its work; started programs get the default back.
void WriteAll(int fd, const std::string& bytes) {
    static const bool ignored = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    (void)ignored;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

std::string Utf8Line(const std::string& text) {
    std::string out;
    for (const char c : text) out += Cp437ToUtf8(static_cast<uint8_t>(c));
    return out + "\n";
}

}  // namespace

void PlainScreenClear() {
    if (isatty(STDOUT_FILENO)) WriteAll(STDOUT_FILENO, "\x1b[2J\x1b[H");
}

void PlainScreenLine(const std::string& text) { WriteAll(STDOUT_FILENO, Utf8Line(text)); }

void PlainScreenError(const std::string& text) { WriteAll(STDERR_FILENO, Utf8Line(text)); }
