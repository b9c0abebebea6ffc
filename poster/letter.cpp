// REMINDER.OUT, the letter MSGFORM posts: a mailbox drawing around texts
// 40-42 of the reminder's own language, then the message.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "poster/norvxmsg.h"

std::vector<std::string> LetterLines(const LanguageTable& texts, const std::string& message) {
    return {
        "NORVEX",
        texts[40],
        " ________________________",
        "/\\                       \\",
        texts[41],
        "  |                       |",
        texts[42],
        "  |   ____________________|_",
        "   \\_/_____________________/",
        "",
        "                              -=-=-=-=-=-=-=-=-=-",
        message,
        "",
        "---",
        "* NORVEX *",
    };
}

namespace {

// MSGFORM finds its letter blind to case, so a planted "reminder.out"
// would be read in place of ours: every entry of that name goes first.
int RemoveEveryLetter() {
    DIR* dir = opendir(".");
    if (!dir) return errno;
    std::vector<std::string> found;
    while (dirent* entry = readdir(dir))
        if (strcasecmp(entry->d_name, LetterFileName) == 0) found.push_back(entry->d_name);
    closedir(dir);
    for (const std::string& name : found)
        if (unlink(name.c_str()) != 0 && errno != ENOENT) return errno;
    return 0;
}

}  // namespace

int WriteLetterFile(const std::string& bytes) {
    if (const int error = RemoveEveryLetter()) return error;
    const int fd = open(LetterFileName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    ShareCreatedFile(fd, LetterFileName, 0666);
    size_t done = 0;
    int error = 0;
    while (done < bytes.size() && error == 0) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += size_t(n);
        else if (n < 0 && errno != EINTR) error = errno;
    }
    if (close(fd) != 0 && error == 0) error = errno;
    return error;
}
