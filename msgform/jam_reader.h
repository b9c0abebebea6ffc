// Parsing a JAM base's files, which come from outside: every length and
// offset is checked against the bytes actually there before it is followed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "msgform/jam_format.h"

// The 1024-byte block at the start of the .jhr file.
bool ParseJamHeaderInfo(std::string_view jhr, JamHeaderInfo& info, std::string& error);
bool ParseJamIndex(std::string_view jdx, std::vector<JamIndexRecord>& index, std::string& error);
// The message header at `offset` of the .jhr file, with its subfields.
bool ParseJamMessageHeader(std::string_view jhr, uint64_t offset, JamMessageHeader& header,
                           std::string& error);

// What a base holds, as read from its files (sizes where the content is not needed).
struct JamBaseImage {
    std::string jhr;
    std::string jdx;
    uint64_t jdtSize = 0;
    uint64_t jlrSize = 0;
};

enum class JamCheck { kSound, kNotJam, kDamaged };

// Whether a base can be trusted: the signature, the header block, record
// sizes, and every indexed header (inside the file, its number, its text
// inside .jdt). `error` says what is wrong otherwise.
JamCheck CheckJamBase(const JamBaseImage& base, JamHeaderInfo& info,
                      std::vector<JamIndexRecord>& index, std::string& error);

struct JamMessage {
    uint32_t number = 0;
    uint32_t indexCrc = 0;
    JamMessageHeader header;
    std::string text;
};

// The subfield `loId` of a header, or "" when it has none.
std::string JamSubfieldText(const JamMessageHeader& header, uint16_t loId);

// Reads every indexed message of the base at `basePath` (the path without
// extension; files found blind to case). False with `error` when the base
// is missing or fails CheckJamBase.
bool ReadJamBase(const std::string& basePath, JamHeaderInfo& info,
                 std::vector<JamMessage>& messages, std::string& error);
