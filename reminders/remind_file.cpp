// REMIND.DAT: records of four DOS text lines, shared by every node and the
// poster. Every append and every replace runs under the lock beside it, and
// the file is only ever replaced whole by a rename. Reading streams the file
// a chunk at a time, so no program holds more than a record of it.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <unordered_map>
#include <unordered_set>

#include "reminders/remind_file.h"
#include "platform/file_lock.h"
#include "platform/files.h"

namespace {

constexpr int LinesPerRecord = 4;
constexpr size_t ReadChunk = 64 * 1024;
// How far back a trailing end-of-file mark and empty lines are looked for.
constexpr size_t TailWindow = 64 * 1024;
constexpr char DosEndOfFile = '\x1A';
// A snapshot read to its end without a count first (a rewrite).
constexpr int64_t Uncounted = -1;

// --- keys: SipHash-2-4 over the four lines, each after its length ---

uint64_t Rotl(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

void SipRound(uint64_t& v0, uint64_t& v1, uint64_t& v2, uint64_t& v3) {
    v0 += v1; v1 = Rotl(v1, 13); v1 ^= v0; v0 = Rotl(v0, 32);
    v2 += v3; v3 = Rotl(v3, 16); v3 ^= v2;
    v0 += v3; v3 = Rotl(v3, 21); v3 ^= v0;
    v2 += v1; v1 = Rotl(v1, 17); v1 ^= v2; v2 = Rotl(v2, 32);
}

uint64_t SipHash(const uint64_t key[2], const std::string& in) {
    uint64_t v0 = 0x736f6d6570736575ULL ^ key[0], v1 = 0x646f72616e646f6dULL ^ key[1];
    uint64_t v2 = 0x6c7967656e657261ULL ^ key[0], v3 = 0x7465646279746573ULL ^ key[1];
    const size_t whole = in.size() - in.size() % 8;
    auto mix = [&](uint64_t m) {
        v3 ^= m;
        SipRound(v0, v1, v2, v3);
        SipRound(v0, v1, v2, v3);
        v0 ^= m;
    };
    for (size_t i = 0; i < whole; i += 8) {
        uint64_t m = 0;
        for (int b = 7; b >= 0; --b) m = (m << 8) | uint8_t(in[i + b]);
        mix(m);
    }
    uint64_t last = uint64_t(in.size()) << 56;
    for (size_t i = whole; i < in.size(); ++i) last |= uint64_t(uint8_t(in[i])) << (8 * (i - whole));
    mix(last);
    v2 ^= 0xff;
    for (int i = 0; i < 4; ++i) SipRound(v0, v1, v2, v3);
    return v0 ^ v1 ^ v2 ^ v3;
}

const uint64_t* ProcessKey() {
    static uint64_t key[2];
    static bool made = false;
    if (!made) {
        if (getrandom(key, sizeof key, 0) != ssize_t(sizeof key)) {
            std::random_device device;
            for (uint64_t& k : key) k = (uint64_t(device()) << 32) ^ device();
        }
        made = true;
    }
    return key;
}

// --- the file's shape ---

FileResult ReadAt(int fd, char* into, size_t size, int64_t at) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, into + done, size - done, at + int64_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LastFileError();
        if (n == 0) return FileFailed(EIO);  // cut short under us
        done += size_t(n);
    }
    return FileDone();
}

bool OnlyEndOfFileMarks(const std::string& bytes, size_t from, size_t to) {
    return std::all_of(bytes.begin() + from, bytes.begin() + to,
                       [](char c) { return c == DosEndOfFile; });
}

// Where the records end in the file's last `tail.size()` bytes, which start
// at `base`.
int64_t TailEnd(const std::string& tail, int64_t base) {
    const size_t window = tail.size();
    // The last line, when it has no end of its own.
    const size_t lastBreak = tail.rfind('\n');
    const size_t lastStart = lastBreak == std::string::npos ? 0 : lastBreak + 1;
    // Its DOS end-of-file marks go; then, read as a line, it loses one CR,
    // and what is left must not be blank, or it is no line at all.
    size_t lastEnd = window;
    while (lastEnd > lastStart && tail[lastEnd - 1] == DosEndOfFile) --lastEnd;
    const size_t kept = lastEnd;
    if (lastEnd > lastStart && tail[lastEnd - 1] == '\r') --lastEnd;
    if (!OnlyEndOfFileMarks(tail, lastStart, lastEnd) ||
        (lastBreak == std::string::npos && base > 0))
        return base + int64_t(kept);
    size_t end = lastStart;
    // Then whole lines, "", "\r" or marks only, from the end.
    while (end > 0) {
        const size_t lineBreak = end - 1;
        const size_t before = lineBreak == 0 ? std::string::npos : tail.rfind('\n', lineBreak - 1);
        if (before == std::string::npos && base > 0) break;  // starts outside the window
        const size_t start = before == std::string::npos ? 0 : before + 1;
        size_t contentEnd = lineBreak;
        if (contentEnd > start && tail[contentEnd - 1] == '\r') --contentEnd;
        if (!OnlyEndOfFileMarks(tail, start, contentEnd)) break;
        end = start;
    }
    return base + int64_t(end);
}

// Where the records end: before a DOS end-of-file mark and the empty lines
// a hand edit left at the end (no record ends in an empty line: a message
// is never empty).
FileResult RecordsEnd(int fd, int64_t size, int64_t& recordsEnd) {
    const size_t window = size_t(std::min<int64_t>(size, TailWindow));
    const int64_t base = size - int64_t(window);
    std::string tail(window, '\0');
    if (const FileResult read = ReadAt(fd, tail.data(), window, base); !read) return read;
    recordsEnd = TailEnd(tail, base);
    return FileDone();
}

// Lines in the first `end` bytes, a last line without its end counted too.
FileResult CountLines(int fd, int64_t end, int64_t& lines) {
    std::string chunk(ReadChunk, '\0');
    lines = 0;
    char last = '\n';
    for (int64_t at = 0; at < end;) {
        const size_t n = size_t(std::min<int64_t>(int64_t(ReadChunk), end - at));
        if (const FileResult read = ReadAt(fd, chunk.data(), n, at); !read) return read;
        lines += std::count(chunk.begin(), chunk.begin() + n, '\n');
        last = chunk[n - 1];
        at += int64_t(n);
    }
    if (last != '\n') ++lines;
    return FileDone();
}

bool NextLine(ReminderSnapshot& s, std::string& line) {
    for (;;) {
        const char* start = s.Buffer.data() + s.Pos;
        const size_t left = s.Buffer.size() - s.Pos;
        const void* lineBreak = std::memchr(start, '\n', left);
        if (lineBreak || s.ReadTo >= s.End) {
            if (!lineBreak && left == 0) return false;
            const size_t length = lineBreak ? size_t(static_cast<const char*>(lineBreak) - start) : left;
            line.assign(start, length);
            s.Pos += lineBreak ? length + 1 : length;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        s.Buffer.erase(0, s.Pos);
        s.Pos = 0;
        const size_t have = s.Buffer.size();
        const size_t want = size_t(std::min<int64_t>(int64_t(ReadChunk), s.End - s.ReadTo));
        s.Buffer.resize(have + want);
        if (!(s.Result = ReadAt(s.Fd.Get(), s.Buffer.data() + have, want, s.ReadTo))) {
            s.Buffer.resize(have);
            return false;
        }
        s.ReadTo += int64_t(want);
    }
}

ReminderFileResult Failed(FileResult cause) { return {ReminderFileStatus::Failed, cause}; }
ReminderFileResult Done(ReminderFileStatus status = ReminderFileStatus::Ok) { return {status, {}}; }

FileResult StatusOf(int fd, struct stat& st) {
    return fstat(fd, &st) == 0 ? FileDone() : LastFileError();
}

// Opens and measures the file; the caller holds the lock.
ReminderFileResult OpenLocked(ReminderSnapshot& s) {
    const FileResult opened = OpenNoFollow(ResolvePath(ReminderFileName), O_RDONLY, s.Fd);
    if (!opened)
        return opened.error == ENOENT ? ReminderFileResult{ReminderFileStatus::Missing, opened}
                                      : Failed(opened);
    struct stat st;
    FileResult measured = StatusOf(s.Fd.Get(), st);
    if (measured) measured = RecordsEnd(s.Fd.Get(), st.st_size, s.End);
    return measured ? Done() : Failed(measured);
}

// The line count needs no lock: the bytes before End stay as they are.
ReminderFileResult CountRecords(ReminderSnapshot& s) {
    int64_t lines = 0;
    if (const FileResult counted = CountLines(s.Fd.Get(), s.End, lines); !counted)
        return Failed(counted);
    s.WholeLinesLeft = lines - lines % LinesPerRecord;
    return Done(lines % LinesPerRecord == 0 ? ReminderFileStatus::Ok : ReminderFileStatus::CutShort);
}

// Runs `work` with the lock held; a lock that cannot be had is Failed.
template <typename Work>
ReminderFileResult WithLock(Work work) {
    UniqueFd lock;
    if (const FileResult locked = LockFile(ReminderLockName, lock); !locked) return Failed(locked);
    return work();
}

void AppendRecord(std::string& bytes, const ReminderRecord& r) {
    for (const std::string* line : {&r.Date, &r.Language, &r.Command, &r.Message})
        bytes.append(*line).append("\r\n");
}

// The rewrite both reviews and the poster share: every record of the file
// as it is now, kept or dropped by `keep`; no replace when all are kept, nor
// when the file turns out to end inside a record (found at its end, so the
// file is read once). The caller holds the lock.
template <typename Keep>
ReminderFileResult RewriteLocked(Keep keep) {
    ReminderSnapshot snapshot;
    const ReminderFileResult opened = OpenLocked(snapshot);
    if (opened.Status != ReminderFileStatus::Ok) return opened;
    snapshot.WholeLinesLeft = Uncounted;
    StreamedReplace out;
    if (const FileResult begun = BeginReplace(ReminderFileName, ReminderTempName, out); !begun)
        return Failed(begun);
    bool dropped = false;
    ReminderRecord record;
    while (NextReminder(snapshot, record)) {
        if (!keep(record)) {
            dropped = true;
            continue;
        }
        AppendRecord(out.Pending, record);
        WriteReplace(out, "");
    }
    const FileResult read = snapshot.Result;
    if (!read || !dropped) {
        AbandonReplace(out);
        if (read.error == EBADMSG) return Done(ReminderFileStatus::CutShort);
        return read ? Done() : Failed(read);
    }
    const FileResult committed = CommitReplace(out);
    return committed ? Done() : Failed(committed);
}

void CutBackTo(int fd, off_t size) {
    while (ftruncate(fd, size) != 0 && errno == EINTR) {
    }
}

// A save lands right after the last record: a trailing end-of-file mark or
// empty lines would otherwise swallow it and every later one, and a last
// line left without its end would run into it. A file that does not end on
// a record boundary is left alone (EBADMSG). A save that fails half-way (the
// disk filled up) is cut off again for the same reason. The caller holds
// the lock.
FileResult AppendLocked(const std::string& bytes) {
    UniqueFd fd;
    FileResult result = OpenNoFollow(ResolvePath(ReminderFileName), O_RDWR | O_CREAT | O_APPEND, fd);
    if (!result || bytes.empty()) return result;
    struct stat st;
    int64_t end = 0, lines = 0;
    char last = '\n';
    if (result) result = StatusOf(fd.Get(), st);
    if (result) result = RecordsEnd(fd.Get(), st.st_size, end);
    if (result) result = CountLines(fd.Get(), end, lines);
    if (result && lines % LinesPerRecord != 0) return FileFailed(EBADMSG);
    if (result && end > 0) result = ReadAt(fd.Get(), &last, 1, end - 1);
    if (result && end < st.st_size && ftruncate(fd.Get(), end) != 0) result = LastFileError();
    if (!result) return result;
    result = WriteFully(fd.Get(), last == '\n' ? bytes : "\r\n" + bytes);
    // Should the cut fail too, the error is still reported.
    if (!result) CutBackTo(fd.Get(), end);
    return result;
}

size_t QuickKeyOf(const ReminderRecord& record) { return std::hash<std::string>{}(record.Message); }

}  // namespace

ReminderKey KeyOf(const ReminderRecord& record) {
    std::string bytes;
    for (const std::string* line : {&record.Date, &record.Language, &record.Command, &record.Message}) {
        const uint64_t size = line->size();
        bytes.append(reinterpret_cast<const char*>(&size), sizeof size).append(*line);
    }
    return {SipHash(ProcessKey(), bytes), QuickKeyOf(record)};
}

std::string FormatReminders(const std::vector<ReminderRecord>& records) {
    std::string bytes;
    for (const ReminderRecord& r : records) AppendRecord(bytes, r);
    return bytes;
}

ReminderFileResult OpenReminderSnapshot(ReminderSnapshot& snapshot, bool countFirst) {
    const ReminderFileResult opened = WithLock([&] { return OpenLocked(snapshot); });
    if (opened.Status != ReminderFileStatus::Ok) return opened;
    if (!countFirst) {
        snapshot.WholeLinesLeft = Uncounted;
        return opened;
    }
    return CountRecords(snapshot);
}

ReminderFileResult OpenReminderSnapshotUnlocked(ReminderSnapshot& snapshot) {
    const ReminderFileResult opened = OpenLocked(snapshot);
    if (opened.Status == ReminderFileStatus::Ok) snapshot.WholeLinesLeft = Uncounted;
    return opened;
}

bool NextReminder(ReminderSnapshot& snapshot, ReminderRecord& record) {
    snapshot.Result = FileDone();
    const bool uncounted = snapshot.WholeLinesLeft == Uncounted;
    if (!uncounted && snapshot.WholeLinesLeft < LinesPerRecord) return false;
    int read = 0;
    for (std::string* line : {&record.Date, &record.Language, &record.Command, &record.Message}) {
        if (!NextLine(snapshot, *line)) {
            // Uncounted (a rewrite): a record cut short is found here. Counted:
            // shorter than counted, changed under us.
            if (snapshot.Result && (read > 0 || !uncounted))
                snapshot.Result = FileFailed(uncounted ? EBADMSG : EIO);
            return false;
        }
        ++read;
    }
    if (!uncounted) snapshot.WholeLinesLeft -= LinesPerRecord;
    return true;
}

ReminderFileResult ReadReminderFile(std::vector<ReminderRecord>& records) {
    records.clear();
    ReminderSnapshot snapshot;
    const ReminderFileResult opened = OpenReminderSnapshot(snapshot);
    if (opened.Status == ReminderFileStatus::Missing || opened.Status == ReminderFileStatus::Failed)
        return opened;
    ReminderRecord record;
    while (NextReminder(snapshot, record)) records.push_back(record);
    return snapshot.Result ? opened : Failed(snapshot.Result);
}

namespace {

FileResult AppendUnderLock(const std::string& bytes) {
    FileResult appended;
    const ReminderFileResult locked = WithLock([&] {
        appended = AppendLocked(bytes);
        return Done();
    });
    return locked.Status == ReminderFileStatus::Failed ? locked.File : appended;
}

}  // namespace

FileResult EnsureReminderFile() { return AppendUnderLock(""); }

FileResult SaveReminder(const ReminderRecord& record) {
    return AppendUnderLock(FormatReminders({record}));
}

ReminderFileResult RewriteReminderFile(const std::function<bool(const ReminderRecord&)>& keep) {
    return WithLock([&] { return RewriteLocked(keep); });
}

ReminderFileResult DeleteReminders(const std::vector<ReminderKey>& deleted) {
    if (deleted.empty()) return Done();
    // How many stored copies each key still takes out. Most records differ
    // from every deleted one in their message already.
    std::unordered_map<uint64_t, size_t> left;
    std::unordered_set<size_t> messages;
    for (const ReminderKey& key : deleted) {
        ++left[key.Hash];
        messages.insert(key.Quick);
    }
    const ReminderFileResult result = WithLock([&] {
        return RewriteLocked([&](const ReminderRecord& record) {
            if (!messages.count(QuickKeyOf(record))) return true;
            const auto found = left.find(KeyOf(record).Hash);
            if (found == left.end() || found->second == 0) return true;
            --found->second;
            return false;
        });
    });
    // Gone meanwhile (the poster used the last one up): nothing to delete.
    return result.Status == ReminderFileStatus::Missing ? Done() : result;
}

ReminderFileResult DeleteReminders(const std::vector<ReminderRecord>& deleted) {
    std::vector<ReminderKey> keys;
    keys.reserve(deleted.size());
    for (const ReminderRecord& record : deleted) keys.push_back(KeyOf(record));
    return DeleteReminders(keys);
}
