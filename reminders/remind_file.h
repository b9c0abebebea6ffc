// REMIND.DAT: its records of four lines, the lock beside it, reading it
// one record at a time and rewriting it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ReminderRecord {
    std::string Date;
    std::string Language;
    std::string Command;
    std::string Message;
};

enum class ReminderFileStatus { Ok, Missing, CutShort, Failed };

inline const char* const ReminderFileName = "REMIND.DAT";
inline const char* const ReminderTempName = "REMIND.TMP";
inline const char* const ReminderLockName = "REMIND.LCK";

// The identity of a record's four lines: equal records have equal keys.
// Keyed afresh in every process, so no caller can shape a record whose key
// matches somebody else's.
struct ReminderKey {
    uint64_t Hash;
    size_t Quick;  // of the message alone: a cheap first test, never the last
};
ReminderKey KeyOf(const ReminderRecord& record);

std::string FormatReminders(const std::vector<ReminderRecord>& records);

// REMIND.DAT as it was when opened, read one record at a time with no lock
// held: its bytes up to `End` never change (saves go after them, a rewrite
// makes a new file). A trailing DOS end-of-file mark and trailing empty lines
// are no part of it.
struct ReminderSnapshot {
    int Fd = -1;
    int64_t End = 0;
    int64_t ReadTo = 0;
    int64_t WholeLinesLeft = 0;
    std::string Buffer;
    size_t Pos = 0;
    ReminderSnapshot() = default;
    ReminderSnapshot(const ReminderSnapshot&) = delete;
    ReminderSnapshot& operator=(const ReminderSnapshot&) = delete;
    ~ReminderSnapshot();
};
// Opens it under the lock. With `countFirst`, CutShort says at once that the
// line count is no multiple of four; the whole records before the cut can
// still be read (the poster posts them). Without it, the cut is found at
// the end: NextReminder then ends with `error` EBADMSG. `error` is an errno
// value for Failed.
ReminderFileStatus OpenReminderSnapshot(ReminderSnapshot& snapshot, int& error,
                                        bool countFirst = true);
// The same without the lock, whose file it would create: for a look that
// must change nothing. A save under way may show as a cut at the end.
ReminderFileStatus OpenReminderSnapshotUnlocked(ReminderSnapshot& snapshot, int& error);
// The next whole record; false at the end, or on a read error (`error` set).
bool NextReminder(ReminderSnapshot& snapshot, ReminderRecord& record, int& error);

// Each takes the lock beside REMIND.DAT for its own duration only; `error`
// is an errno value for Failed. ReadReminderFile holds every record: for
// tests and small files.
ReminderFileStatus ReadReminderFile(std::vector<ReminderRecord>& records, int& error);
int CreateReminderFile();
// A save first drops a trailing end-of-file mark and empty lines, and is
// refused (EBADMSG) when the file does not end on a record boundary.
int AppendReminder(const ReminderRecord& record);
// Reads the file as it is now, keeps what `keep` says and replaces the file
// (no replace when every record is kept).
ReminderFileStatus RewriteReminderFile(const std::function<bool(const ReminderRecord&)>& keep,
                                       int& error);
// Drops one stored copy per entry of `deleted` from the file as it is now;
// records saved meanwhile stay. Nothing is written when `deleted` is empty.
// Work done between reading a record and this call (a caller deciding, a
// posting program running) holds no lock.
ReminderFileStatus DeleteReminders(const std::vector<ReminderKey>& deleted, int& error);
ReminderFileStatus DeleteReminders(const std::vector<ReminderRecord>& deleted, int& error);

