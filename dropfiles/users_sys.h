// USERS.SYS: the caller's user data in one record, 258 bytes, or 285 from
// version 1500 on (the same plus the alias).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "dropfiles/session.h"
#include "platform/clock.h"

constexpr size_t UsersSysShortSize = 258;
constexpr size_t UsersSysLongSize = 285;
constexpr int16_t UsersSysLongFromVersion = 1500;

// The record's size by its version word and the file's length: a file
// that asks for the long layout but holds only the short one is read in
// the short layout. 0 for a file too short for either.
size_t UsersSysRecordSize(int16_t version, size_t fileLength);

// Fills `s` from the record (258 or 285 bytes).
void DecodeUsersSys(const std::string& record, SessionInfoRecord& s);

struct UsersSysUpdate {
    ClockTime now;
    int16_t timeAdjust = 0;  // minutes taken beyond the time in the door
};

// Puts the session's values into the kept record. 0, or 6 (Overflow)
// when a value does not fit its field.
int16_t PutUsersSys(std::string& record, const SessionInfoRecord& s, const UsersSysUpdate& update);
