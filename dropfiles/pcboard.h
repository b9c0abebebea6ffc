// What the two PCBoard kinds (PCBOARD.SYS 1, USERS.SYS 2) share: the
// records as read, kept whole so that the write-back puts back every byte
// it does not set, and the steps both readers and writers take.
#pragma once
#include <cstdint>
#include <string>
#include "dropfiles/dropfile.h"
#include "platform/clock.h"

struct PcboardRecords {
    std::string pcboardSys;  // the first 128 bytes of PCBOARD.SYS
    std::string userRecord;  // the caller's 400 bytes of the user file
    std::string usersSys;    // 258 or 285 bytes: the layout it was read in
};

constexpr int16_t PcboardSysLocation = 50;
constexpr int16_t UsersSysLocation = 55;

// PCBOARD.SYS in the directory of a USERS.SYS path.
std::string PcboardSysBesideUsersSys(const std::string& usersSysPath);

// The minute of the day now, for a log-on minute no clock shows.
int16_t MinuteNow();

// Reads the caller's user-file record (UserRecord, from the lookup's
// UserFilePath) into kept.userRecord and takes the fields `kind` reads.
DropFileResult ReadCallersUserRecord(int16_t kind, int16_t location, PcboardRecords& kept);

// The writers' steps: the kept user-file record back in its place, and
// PCBOARD.SYS at `path` as kept (updated for `kind`) or, for a caller who
// logs off, the fresh record.
DropFileResult UpdatePcboardUser(const PcboardRecords& kept);
DropFileResult WritePcboardSysBack(const std::string& path, int16_t kind,
                                   const PcboardRecords& kept);

// The writers with the clock given.
DropFileResult WritePcboardSysAt(const DropFileState& state, const PcboardRecords& kept,
                                 const ClockTime& now);
DropFileResult WriteUsersSysAt(const DropFileState& state, const PcboardRecords& kept,
                               const ClockTime& now);
