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

int ErrnoOr(int fallback) { return errno ? errno : fallback; }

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

bool ReadAt(int fd, char* into, size_t size, int64_t at) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = pread(fd, into + done, size - done, at + int64_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;  // cut short under us
            return false;
        }
        done += size_t(n);
    }
    return true;
}

bool OnlyEndOfFileMarks(const std::string& bytes, size_t from, size_t to) {
    return std::all_of(bytes.begin() + from, bytes.begin() + to,
                       [](char c) { return c == DosEndOfFile; });
}

// Where the records end: before a DOS end-of-file mark and the empty lines
// a hand edit left at the end (no record ends in an empty line: a message
// is never empty). -1 with errno on a read error.
int64_t RecordsEnd(int fd, int64_t size) {
    const size_t window = size_t(std::min<int64_t>(size, TailWindow));
    const int64_t base = size - int64_t(window);
    std::string tail(window, '\0');
    if (!ReadAt(fd, tail.data(), window, base)) return -1;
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

// Lines in the first `end` bytes, a last line without its end counted too.
// -1 with errno on a read error.
int64_t CountLines(int fd, int64_t end) {
    std::string chunk(ReadChunk, '\0');
    int64_t lines = 0;
    char last = '\n';
    for (int64_t at = 0; at < end;) {
        const size_t n = size_t(std::min<int64_t>(int64_t(ReadChunk), end - at));
        if (!ReadAt(fd, chunk.data(), n, at)) return -1;
        lines += std::count(chunk.begin(), chunk.begin() + n, '\n');
        last = chunk[n - 1];
        at += int64_t(n);
    }
    return lines + (last != '\n' ? 1 : 0);
}

bool NextLine(ReminderSnapshot& s, std::string& line, int& error) {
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
        if (!ReadAt(s.Fd, s.Buffer.data() + have, want, s.ReadTo)) {
            error = ErrnoOr(EIO);
            s.Buffer.resize(have);
            return false;
        }
        s.ReadTo += int64_t(want);
    }
}

// Opens and measures the file; the caller holds the lock.
ReminderFileStatus OpenLocked(ReminderSnapshot& s, int& error) {
    errno = 0;
    s.Fd = OpenNoFollow(ResolvePath(ReminderFileName), O_RDONLY);
    if (s.Fd < 0) {
        error = ErrnoOr(EIO);
        return error == ENOENT ? ReminderFileStatus::Missing : ReminderFileStatus::Failed;
    }
    struct stat st;
    if (fstat(s.Fd, &st) != 0 || (s.End = RecordsEnd(s.Fd, st.st_size)) < 0) {
        error = ErrnoOr(EIO);
        return ReminderFileStatus::Failed;
    }
    return ReminderFileStatus::Ok;
}

// The line count needs no lock: the bytes before End stay as they are.
ReminderFileStatus CountRecords(ReminderSnapshot& s, int& error) {
    const int64_t lines = CountLines(s.Fd, s.End);
    if (lines < 0) {
        error = ErrnoOr(EIO);
        return ReminderFileStatus::Failed;
    }
    s.WholeLinesLeft = lines - lines % LinesPerRecord;
    return lines % LinesPerRecord == 0 ? ReminderFileStatus::Ok : ReminderFileStatus::CutShort;
}

// Runs `work` with the lock held; a lock that cannot be had is Failed.
template <typename Work>
ReminderFileStatus WithLock(int& error, Work work) {
    errno = 0;
    const int lock = LockFile(ReminderLockName);
    if (lock < 0) {
        error = ErrnoOr(EIO);
        return ReminderFileStatus::Failed;
    }
    struct Unlock {
        int handle;
        ~Unlock() { UnlockFile(handle); }
    } unlock{lock};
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
ReminderFileStatus RewriteLocked(Keep keep, int& error) {
    ReminderSnapshot snapshot;
    const ReminderFileStatus status = OpenLocked(snapshot, error);
    if (status != ReminderFileStatus::Ok) return status;
    snapshot.WholeLinesLeft = Uncounted;
    StreamedReplace out;
    if ((error = BeginReplace(ReminderFileName, ReminderTempName, out)) != 0)
        return ReminderFileStatus::Failed;
    bool dropped = false;
    ReminderRecord record;
    while (NextReminder(snapshot, record, error)) {
        if (!keep(record)) {
            dropped = true;
            continue;
        }
        AppendRecord(out.Pending, record);
        WriteReplace(out, "");
    }
    const bool cut = error == EBADMSG;
    if (error != 0 || !dropped) {
        AbandonReplace(out);
        if (cut) error = 0;
        return cut ? ReminderFileStatus::CutShort
                   : error != 0 ? ReminderFileStatus::Failed : ReminderFileStatus::Ok;
    }
    error = CommitReplace(out);
    return error == 0 ? ReminderFileStatus::Ok : ReminderFileStatus::Failed;
}

void CutBackTo(int fd, off_t size) {
    while (ftruncate(fd, size) != 0 && errno == EINTR) {
    }
}

int WriteAllTo(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ErrnoOr(EIO);
        done += size_t(n);
    }
    return 0;
}

// A save lands right after the last record: a trailing end-of-file mark or
// empty lines would otherwise swallow it and every later one, and a last
// line left without its end would run into it. A file that does not end on
// a record boundary is left alone (EBADMSG). A save that fails half-way (the
// disk filled up) is cut off again for the same reason. The caller holds
// the lock.
int AppendLocked(const std::string& bytes) {
    errno = 0;
    const int fd = OpenNoFollow(ResolvePath(ReminderFileName), O_RDWR | O_CREAT | O_APPEND);
    if (fd < 0) return ErrnoOr(EIO);
    struct Close {
        int fd;
        ~Close() { close(fd); }
    } closer{fd};
    if (bytes.empty()) return 0;
    struct stat st;
    if (fstat(fd, &st) != 0) return ErrnoOr(EIO);
    const int64_t end = RecordsEnd(fd, st.st_size);
    const int64_t lines = end < 0 ? -1 : CountLines(fd, end);
    if (lines < 0) return ErrnoOr(EIO);
    if (lines % LinesPerRecord != 0) return EBADMSG;
    char last = '\n';
    if (end > 0 && !ReadAt(fd, &last, 1, end - 1)) return ErrnoOr(EIO);
    if (end < st.st_size && ftruncate(fd, end) != 0) return ErrnoOr(EIO);
    const int error = WriteAllTo(fd, last == '\n' ? bytes : "\r\n" + bytes);
    // Should the cut fail too, the error is still reported.
    if (error) CutBackTo(fd, end);
    return error;
}

size_t QuickKeyOf(const ReminderRecord& record) { return std::hash<std::string>{}(record.Message); }

}  // namespace

ReminderSnapshot::~ReminderSnapshot() {
    if (Fd >= 0) close(Fd);
}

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

ReminderFileStatus OpenReminderSnapshot(ReminderSnapshot& snapshot, int& error,
                                        bool countFirst) {
    error = 0;
    const ReminderFileStatus opened =
        WithLock(error, [&] { return OpenLocked(snapshot, error); });
    if (opened != ReminderFileStatus::Ok) return opened;
    if (!countFirst) {
        snapshot.WholeLinesLeft = Uncounted;
        return ReminderFileStatus::Ok;
    }
    return CountRecords(snapshot, error);
}

ReminderFileStatus OpenReminderSnapshotUnlocked(ReminderSnapshot& snapshot, int& error) {
    error = 0;
    const ReminderFileStatus opened = OpenLocked(snapshot, error);
    if (opened == ReminderFileStatus::Ok) snapshot.WholeLinesLeft = Uncounted;
    return opened;
}

bool NextReminder(ReminderSnapshot& snapshot, ReminderRecord& record, int& error) {
    const bool uncounted = snapshot.WholeLinesLeft == Uncounted;
    if (!uncounted && snapshot.WholeLinesLeft < LinesPerRecord) return false;
    int read = 0;
    for (std::string* line : {&record.Date, &record.Language, &record.Command, &record.Message}) {
        if (!NextLine(snapshot, *line, error)) {
            // Uncounted (a rewrite): a record cut short is found here. Counted:
            // shorter than counted, changed under us.
            if (error == 0 && (read > 0 || !uncounted)) error = uncounted ? EBADMSG : EIO;
            return false;
        }
        ++read;
    }
    if (!uncounted) snapshot.WholeLinesLeft -= LinesPerRecord;
    return true;
}

ReminderFileStatus ReadReminderFile(std::vector<ReminderRecord>& records, int& error) {
    records.clear();
    ReminderSnapshot snapshot;
    const ReminderFileStatus status = OpenReminderSnapshot(snapshot, error);
    if (status == ReminderFileStatus::Missing || status == ReminderFileStatus::Failed)
        return status;
    ReminderRecord record;
    while (NextReminder(snapshot, record, error)) records.push_back(record);
    return error != 0 ? ReminderFileStatus::Failed : status;
}

int CreateReminderFile() {
    int error = 0;
    WithLock(error, [&] {
        error = AppendLocked("");
        return ReminderFileStatus::Ok;
    });
    return error;
}

int AppendReminder(const ReminderRecord& record) {
    int error = 0;
    WithLock(error, [&] {
        error = AppendLocked(FormatReminders({record}));
        return ReminderFileStatus::Ok;
    });
    return error;
}

ReminderFileStatus RewriteReminderFile(const std::function<bool(const ReminderRecord&)>& keep,
                                       int& error) {
    error = 0;
    return WithLock(error, [&] { return RewriteLocked(keep, error); });
}

ReminderFileStatus DeleteReminders(const std::vector<ReminderKey>& deleted, int& error) {
    error = 0;
    if (deleted.empty()) return ReminderFileStatus::Ok;
    // How many stored copies each key still takes out. Most records differ
    // from every deleted one in their message already.
    std::unordered_map<uint64_t, size_t> left;
    std::unordered_set<size_t> messages;
    for (const ReminderKey& key : deleted) {
        ++left[key.Hash];
        messages.insert(key.Quick);
    }
    const ReminderFileStatus status = WithLock(error, [&] {
        return RewriteLocked(
            [&](const ReminderRecord& record) {
                if (!messages.count(QuickKeyOf(record))) return true;
                const auto found = left.find(KeyOf(record).Hash);
                if (found == left.end() || found->second == 0) return true;
                --found->second;
                return false;
            },
            error);
    });
    // Gone meanwhile (the poster used the last one up): nothing to delete.
    return status == ReminderFileStatus::Missing ? ReminderFileStatus::Ok : status;
}

ReminderFileStatus DeleteReminders(const std::vector<ReminderRecord>& deleted, int& error) {
    std::vector<ReminderKey> keys;
    keys.reserve(deleted.size());
    for (const ReminderRecord& record : deleted) keys.push_back(KeyOf(record));
    return DeleteReminders(keys, error);
}
