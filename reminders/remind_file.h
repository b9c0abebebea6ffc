// REMIND.DAT: its records of four lines, the lock beside it, reading it
// one record at a time and rewriting it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_result.h"
#include "platform/unique_fd.h"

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

// What a whole-file operation gives back: how it went and, for Failed, the
// cause the sysop is told.
struct ReminderFileResult {
    ReminderFileStatus Status = ReminderFileStatus::Ok;
    FileResult File;
};

// REMIND.DAT as it was when opened, read one record at a time with no lock
// held: its bytes up to `End` never change (saves go after them, a rewrite
// makes a new file). A trailing DOS end-of-file mark and trailing empty lines
// are no part of it.
struct ReminderSnapshot {
    UniqueFd Fd;
    int64_t End = 0;
    int64_t ReadTo = 0;
    int64_t WholeLinesLeft = 0;
    std::string Buffer;
    size_t Pos = 0;
    // Why NextReminder last said false: nothing at the end, else the cause.
    FileResult Result;
};
// Opens it under the lock. With `countFirst`, CutShort says at once that the
// line count is no multiple of four; the whole records before the cut can
// still be read (the poster posts them). Without it, the cut is found at
// the end: NextReminder then ends with EBADMSG.
ReminderFileResult OpenReminderSnapshot(ReminderSnapshot& snapshot, bool countFirst = true);
// The same without the lock, whose file it would create: for a look that
// must change nothing. A save under way may show as a cut at the end.
ReminderFileResult OpenReminderSnapshotUnlocked(ReminderSnapshot& snapshot);
// The next whole record; false at the end, or on a read error (the
// snapshot's Result says which).
bool NextReminder(ReminderSnapshot& snapshot, ReminderRecord& record);

// Each takes the lock beside REMIND.DAT for its own duration only.
// ReadReminderFile holds every record: for tests and small files.
ReminderFileResult ReadReminderFile(std::vector<ReminderRecord>& records);
// Creates the file when there is none; an existing one stays as it is.
FileResult EnsureReminderFile();
// A save first drops a trailing end-of-file mark and empty lines, and is
// refused (EBADMSG) when the file does not end on a record boundary.
FileResult SaveReminder(const ReminderRecord& record);
// Reads the file as it is now, keeps what `keep` says and replaces the file
// (no replace when every record is kept).
ReminderFileResult RewriteReminderFile(const std::function<bool(const ReminderRecord&)>& keep);
// Drops one stored copy per entry of `deleted` from the file as it is now;
// records saved meanwhile stay. Nothing is written when `deleted` is empty.
// Work done between reading a record and this call (a caller deciding, a
// posting program running) holds no lock.
ReminderFileResult DeleteReminders(const std::vector<ReminderKey>& deleted);
ReminderFileResult DeleteReminders(const std::vector<ReminderRecord>& deleted);

