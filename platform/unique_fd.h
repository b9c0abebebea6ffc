// A descriptor owned by one holder: closed when the holder goes, on every
// path out, and moved but never copied, so it is closed once.
#pragma once
#include <unistd.h>

#include <utility>

#include "platform/file_result.h"

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // The descriptor is the caller's to close from now on.
    int Release() { return std::exchange(fd_, -1); }
    void Reset(int fd = -1) {
        if (fd_ >= 0 && fd_ != fd) ::close(fd_);
        fd_ = fd;
    }
    // Closes now: a write the kernel could not finish may show only here.
    FileResult Close() {
        if (fd_ < 0) return FileDone();
        const int result = ::close(Release());
        return result == 0 ? FileDone() : LastFileError();
    }

private:
    int fd_ = -1;
};
