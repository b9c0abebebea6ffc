// PCBOARD.SYS: the 128-byte record of the node and the caller, read by
// both PCBoard kinds and written back into the record as it was read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "dropfiles/session.h"

constexpr size_t PcboardSysSize = 128;

// Fills `s` from the record (128 bytes) with the fields `kind` (1 or 2) reads.
void DecodePcboardSys(const std::string& record, int16_t kind, SessionInfoRecord& s);

// A log-on minute that no clock shows (outside 0-1439) would make the
// minutes used negative: it becomes `nowMinute`, the door's start.
void HoldLogonMinute(SessionInfoRecord& s, int16_t nowMinute);

// Puts the session's values into the kept record as `kind` writes them
// back. 0, or 6 (Overflow) when a value does not fit its field; the
// record may then be half changed and must not be written.
int16_t PutPcboardSys(std::string& record, int16_t kind, const SessionInfoRecord& s);

// The record a caller who logs off leaves: the four toggles, the
// after-call byte, and blanks.
std::string FreshPcboardSys(const SessionInfoRecord& s);
