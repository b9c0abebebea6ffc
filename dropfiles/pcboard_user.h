// The host's user file: fixed 400-byte records, the caller's at
// UserRecord (1 = the first record).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "dropfiles/session.h"

constexpr size_t PcboardUserSize = 400;

// Where record `number` starts; -1 for a number below 1.
int64_t PcboardUserOffset(int16_t number);

// Kind 1 takes every field; kind 2 only the dates (the rest comes from
// USERS.SYS).
void DecodePcboardUser(const std::string& record, int16_t kind, SessionInfoRecord& s);

// The user-file update: 0, or 6 (Overflow) when the level, page length,
// uploads or downloads do not fit their fields.
int16_t PutPcboardUser(std::string& record, const SessionInfoRecord& s);

// YYMMDD as stored -> MM-DD-YY, and back.
std::string LastCallDateFromYymmdd(const std::string& stored);
std::string YymmddFromLastCallDate(const std::string& date);
