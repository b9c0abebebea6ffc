// The catch-up state: the day the next pass looks back to, kept in
// NORVXMSG.LST beside REMIND.DAT and replaced whole with one rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files.h"
#include "poster/norvxmsg.h"

LastPassState ReadLastPass(long& day) {
    std::vector<std::string> lines;
    if (!ReadTextLines(LastPassFileName, lines)) return LastPassState::Missing;
    if (lines.empty() || !DayNumberOf(lines[0], day)) return LastPassState::Unreadable;
    return LastPassState::Read;
}

namespace {

int WriteFresh(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += size_t(n);
        else if (n < 0 && errno != EINTR) return errno;
    }
    return fsync(fd) == 0 ? 0 : errno;
}

}  // namespace

// The temporary is always a new file of our own, never a planted link.
int WriteLastPass(long day) {
    mode_t mode = 0666;
    struct stat st;
    if (lstat(LastPassFileName, &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 0777;
    if (unlink(LastPassTempName) != 0 && errno != ENOENT) return errno;
    const int fd = open(LastPassTempName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return errno;
    ShareCreatedFile(fd, LastPassTempName, mode);
    int error = WriteFresh(fd, DateOfDay(day) + "\r\n");
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && rename(LastPassTempName, LastPassFileName) != 0) error = errno;
    if (error != 0) unlink(LastPassTempName);
    return error;
}

DueWindow CatchUpWindow(const std::string& today, LastPassState state, long lastDay) {
    DueWindow window = WindowOfToday(today);
    if (state != LastPassState::Read || lastDay > window.LastDay) return window;
    window.FirstDay = std::max(lastDay, window.LastDay - LongestCatchUp);
    return window;
}

long NextLastPass(const DueWindow& window, const PassResult& result) {
    return result.NotPosted > 0 ? window.FirstDay : window.LastDay;
}
