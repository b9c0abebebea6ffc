// The bytes of JAM records, field by field in little-endian order.
#pragma once
#include <string>

#include "msgform/jam_format.h"

// Writes `info` into the first bytes of a 1024-byte header block, keeping
// the rest (reserved bytes) as they are; an empty block becomes a new one.
void EncodeJamHeaderInfo(const JamHeaderInfo& info, std::string& block);
// The fixed header and its subfields; subfieldLen is computed from them.
std::string EncodeJamMessageHeader(const JamMessageHeader& header);
std::string EncodeJamIndexRecord(const JamIndexRecord& record);
