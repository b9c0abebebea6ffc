#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "platform/unique_fd.h"

namespace {

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

// Closed once, by whoever holds it last; a moved-from holder closes nothing.
TEST(UniqueFd, ClosedOnceByItsLastHolder) {
    int raw = -1;
    {
        UniqueFd first(open("/dev/null", O_RDONLY | O_CLOEXEC));
        raw = first.Get();
        ASSERT_TRUE(IsOpen(raw));
        UniqueFd second = std::move(first);
        EXPECT_FALSE(first.Valid());
        UniqueFd third;
        third = std::move(second);
        EXPECT_EQ(third.Get(), raw);
        EXPECT_TRUE(IsOpen(raw));
    }
    EXPECT_FALSE(IsOpen(raw));

    UniqueFd kept(open("/dev/null", O_RDONLY | O_CLOEXEC));
    raw = kept.Release();
    EXPECT_FALSE(kept.Valid());
    EXPECT_TRUE(IsOpen(raw));  // the caller's now
    close(raw);
}

TEST(UniqueFd, CloseSaysHowItWent) {
    UniqueFd fd(open("/dev/null", O_RDONLY | O_CLOEXEC));
    const int raw = fd.Get();
    EXPECT_TRUE(fd.Close());
    EXPECT_FALSE(IsOpen(raw));
    EXPECT_TRUE(fd.Close());  // nothing held: nothing to fail

    UniqueFd stale(raw);  // a number no longer open
    const FileResult closed = stale.Close();
    EXPECT_EQ(closed.error, EBADF);
}

}  // namespace
