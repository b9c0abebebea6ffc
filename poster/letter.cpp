// REMINDER.OUT, the letter MSGFORM posts: a mailbox drawing around texts
// 40-42 of the reminder's own language, then the message. It lies also
// under the name the stored command gives after /LTR: (reminder.out), so a
// posting program of the sysop's own that opens that name finds it.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
FileResult RemoveEveryLetter() {
    DIR* dir = opendir(".");
    if (!dir) return LastFileError();
    std::vector<std::string> found;
    while (dirent* entry = readdir(dir))
        if (strcasecmp(entry->d_name, LetterFileName) == 0) found.push_back(entry->d_name);
    closedir(dir);
    for (const std::string& name : found)
        if (unlink(name.c_str()) != 0 && errno != ENOENT) return LastFileError();
    return FileDone();
}

constexpr char LetterOption[] = "/LTR:";

FileResult WriteNewFile(const char* name, const std::string& bytes) {
    UniqueFd fd(open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.Valid()) return LastFileError();
    ShareCreatedFile(fd.Get(), name, 0666);
    const FileResult written = WriteFully(fd.Get(), bytes);
    const FileResult closed = fd.Close();
    return written ? closed : written;
}

}  // namespace

std::string LetterNameOf(const std::string& command) {
    const char* found = strcasestr(command.c_str(), LetterOption);
    if (!found) return "";
    const std::string rest = found + std::strlen(LetterOption);
    const std::string name = rest.substr(0, rest.find(' '));
    // Never a path nor another file: only our letter's name in another case.
    return strcasecmp(name.c_str(), LetterFileName) == 0 ? name : "";
}

FileResult WriteLetterFile(const std::string& bytes, const std::string& alsoAs) {
    if (const FileResult removed = RemoveEveryLetter(); !removed) return removed;
    if (const FileResult written = WriteNewFile(LetterFileName, bytes); !written) return written;
    if (alsoAs.empty() || alsoAs == LetterFileName) return FileDone();
    // One file under both names; a file system without hard links gets a copy.
    if (link(LetterFileName, alsoAs.c_str()) == 0) return FileDone();
    return WriteNewFile(alsoAs.c_str(), bytes);
}

FileResult RemoveLetterFiles() { return RemoveEveryLetter(); }
