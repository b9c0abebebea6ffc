// The host's caller log: 64-byte records (62 characters, CR LF). A caller
// who logs off from inside the door gets the host's four-record entry.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "dropfiles/dropfile.h"
#include "dropfiles/session.h"
#include "platform/clock.h"

constexpr size_t CallerLogRecordSize = 64;

// The base name with the node number after it, when the node is above 0.
std::string CallerLogPath(const std::string& base, int16_t node);
// The four records of the entry, each padded or cut to 62 and ended.
std::vector<std::string> CallerLogRecords(const std::string& doorTitle, const SessionInfoRecord& s,
                                          const ClockTime& now);
// Appends them one by one, each at the first whole record past the end.
DropFileResult AddCallerLogEntry(const std::string& doorTitle, const ClockTime& now);
