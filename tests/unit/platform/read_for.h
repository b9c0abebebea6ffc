// What the far side of a pseudo-terminal or socket receives in a while.
#pragma once
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <string>

// Reads what arrives on `fd` within `ms` of each other (stops early once
// `want` bytes came).
inline std::string ReadFor(int fd, int ms, size_t want = SIZE_MAX) {
    std::string got;
    while (got.size() < want) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) break;
        char buf[4096];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, size_t(n));
    }
    return got;
}
