// NORVXMSG.JNL: what the passes posted and what was refused for good, one
// line per occurrence, and the last day a pass completed. A line is
// appended and flushed as soon as MSGFORM has answered, before the next
// posting; at the end of a pass the file is replaced whole, keeping only
// the days a later pass can still look at.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "poster/norvxmsg.h"

namespace {

constexpr const char* PostedWord = "POSTED";
constexpr const char* RefusedWord = "REFUSED";
constexpr const char* DoneWord = "DONE";
// Far more than 32 days of a busy board; anything bigger is not ours.
constexpr off_t LargestJournal = 64L * 1024 * 1024;
constexpr size_t LongestReason = 200;

bool HexDigits(const std::string& text, size_t at, size_t count) {
    if (text.size() < at + count) return false;
    return std::all_of(text.begin() + long(at), text.begin() + long(at + count),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// "YYYYMMDD-" and the hash digits, the day being `day`.
bool IdentityOfDay(const std::string& identity, long day) {
    if (identity.size() != 9 + IdentityHashDigits || identity[8] != '-') return false;
    if (!HexDigits(identity, 9, IdentityHashDigits)) return false;
    const std::string date = DateOfDay(day);
    return identity.compare(0, 8, date.substr(6) + date.substr(0, 2) + date.substr(3, 2)) == 0;
}

std::vector<std::string> Words(const std::string& line, size_t most) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size() && words.size() + 1 < most) {
        const size_t blank = line.find(' ', at);
        if (blank == std::string::npos) break;
        words.push_back(line.substr(at, blank - at));
        at = blank + 1;
    }
    words.push_back(line.substr(at));
    return words;
}

bool ParseLine(const std::string& line, Journal& journal) {
    const std::vector<std::string> words = Words(line, 4);
    long day = 0;
    if (words.size() == 2 && words[0] == DoneWord && DayNumberOf(words[1], day)) {
        journal.HasDone = true;
        journal.Done = day;
        return true;
    }
    if (words.size() < 3 || !DayNumberOf(words[2], day) || !IdentityOfDay(words[0], day))
        return false;
    JournalEntry entry{words[0], JournalMark::Posted, day, ""};
    if (words[1] == RefusedWord && words.size() == 4) {
        entry.Mark = JournalMark::Refused;
        entry.Reason = words[3];
    } else if (words[1] != PostedWord || words.size() != 3) {
        return false;
    }
    RememberEntry(journal, entry);
    return true;
}

std::string LineOf(const JournalEntry& entry) {
    if (entry.Mark == JournalMark::Posted)
        return entry.Identity + " " + PostedWord + " " + DateOfDay(entry.Day) + "\r\n";
    return entry.Identity + " " + RefusedWord + " " + DateOfDay(entry.Day) + " " + entry.Reason + "\r\n";
}

FileResult StatusOf(int fd, struct stat& st) {
    return fstat(fd, &st) == 0 ? FileDone() : LastFileError();
}

// The whole file, which is no bigger than a journal may be.
FileResult ReadAll(int fd, std::string& bytes) {
    struct stat st;
    if (const FileResult status = StatusOf(fd, st); !status) return status;
    if (st.st_size > LargestJournal) return FileFailed(EFBIG);
    return ReadUpTo(fd, 0, size_t(st.st_size), bytes);
}

std::string CouldNotRead(const FileResult& cause) {
    return std::string(JournalFileName) + " could not be read: " +
           (cause.error == EFBIG ? "too large for a journal" : FileErrorText(cause));
}

}  // namespace

std::string JournalReason(const std::string& text) {
    std::string reason;
    for (const char c : text.substr(0, text.find('\n'))) {
        if (reason.size() >= LongestReason) break;
        reason += uint8_t(c) < ' ' || c == '\x7f' ? ' ' : c;
    }
    while (!reason.empty() && reason.back() == ' ') reason.pop_back();
    return reason.empty() ? "no reason given" : reason;
}

void RememberEntry(Journal& journal, const JournalEntry& entry) {
    const auto found = journal.ByIdentity.find(entry.Identity);
    if (found != journal.ByIdentity.end()) {
        journal.Entries[found->second] = entry;
        return;
    }
    journal.ByIdentity.emplace(entry.Identity, journal.Entries.size());
    journal.Entries.push_back(entry);
    if (entry.Mark == JournalMark::Posted) journal.PostedDays.insert(entry.Day);
}

const JournalEntry* FindEntry(const Journal& journal, const std::string& identity) {
    const auto found = journal.ByIdentity.find(identity);
    return found == journal.ByIdentity.end() ? nullptr : &journal.Entries[found->second];
}

JournalRead ReadJournal(Journal& journal, std::string& problem, bool mendTornEnd) {
    journal = Journal();
    UniqueFd fd;
    const FileResult opened =
        OpenNoFollow(ResolvePath(JournalFileName), mendTornEnd ? O_RDWR : O_RDONLY, fd);
    if (opened.error == ENOENT) return JournalRead::Missing;
    std::string bytes;
    if (const FileResult read = opened ? ReadAll(fd.Get(), bytes) : opened; !read) {
        problem = CouldNotRead(read);
        return JournalRead::Failed;
    }
    // A last line without its end is an append cut off by a kill or a full
    // disk: it was never finished, so it was never relied on.
    const size_t whole = bytes.rfind('\n') == std::string::npos ? 0 : bytes.rfind('\n') + 1;
    if (whole < bytes.size() && mendTornEnd && ftruncate(fd.Get(), off_t(whole)) != 0) {
        problem = std::string(JournalFileName) + " could not be mended: " +
                  std::strerror(LastFileError().error);
        return JournalRead::Failed;
    }
    bytes.resize(whole);
    size_t number = 0;
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = bytes.find('\n', at);
        std::string line = bytes.substr(at, end - at);
        at = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const bool fits = number == 1 ? line == JournalHeader : ParseLine(line, journal);
        if (!fits) {
            problem = std::string(JournalFileName) + " line " + std::to_string(number) +
                      (number == 1 ? " is not the journal's first line" : " is not a journal line") +
                      ": " + JournalReason(line);
            return JournalRead::Damaged;
        }
    }
    return JournalRead::Read;
}

FileResult AppendJournal(Journal& journal, const JournalEntry& entry) {
    UniqueFd fd;
    struct stat st;
    FileResult result = OpenNoFollow(ResolvePath(JournalFileName), O_WRONLY | O_CREAT | O_APPEND, fd);
    // Without the size nothing is written, and nothing is cut back to a
    // size not known.
    if (result) result = StatusOf(fd.Get(), st);
    if (!result) return result;
    const std::string bytes = (st.st_size == 0 ? std::string(JournalHeader) + "\r\n" : "") + LineOf(entry);
    result = WriteFully(fd.Get(), bytes);
    if (result && fsync(fd.Get()) != 0) result = LastFileError();
    // A line cut short goes again, so the next append starts a line.
    if (!result) {
        while (ftruncate(fd.Get(), st.st_size) != 0 && errno == EINTR) {
        }
    }
    const FileResult closed = fd.Close();
    if (result) result = closed;
    if (result) RememberEntry(journal, entry);
    return result;
}

FileResult CompactJournal(const Journal& journal, long today) {
    std::string bytes = std::string(JournalHeader) + "\r\n";
    if (journal.HasDone) bytes += std::string(DoneWord) + " " + DateOfDay(journal.Done) + "\r\n";
    for (const JournalEntry& entry : journal.Entries)
        if (entry.Day >= today - LongestCatchUp) bytes += LineOf(entry);
    return ReplaceFile({JournalFileName, JournalTempName, &bytes});
}
