// Parsing a JAM base's files, which come from outside: every length and
// offset is checked against the bytes actually there before it is followed.
#pragma once
#include <cstdint>
#include <functional>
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
// The same from `bytes` that start at `offset` of the file and run at most
// to its end.
bool ParseJamMessageHeaderBytes(std::string_view bytes, uint64_t offset, JamMessageHeader& header,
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

// A base as an append sees it: the header block, the files' sizes, and
// reads of a few bytes where they are needed.
struct JamAppendImage {
    std::string block;  // the first (up to) 1024 bytes of .jhr
    uint64_t jhrSize = 0, jdxSize = 0, jdtSize = 0, jlrSize = 0;
    // Up to `count` bytes at `at` (fewer at the end of the file).
    std::function<std::string(uint64_t at, uint64_t count)> readJhr, readJdx;
};

// What a safe append relies on, in a bounded number of bytes whatever the
// base's size: the header block, whole records in .jdx and .jlr, numbers
// left, and the first and last indexed headers. `indexCount` is the number
// of index records. A block never written (an empty file, or zeros before
// a first message header, as a first post cut short leaves it) over an
// index that checks from message 1 is taken as that base, with
// `blockWritten` false.
JamCheck CheckJamAppend(const JamAppendImage& base, JamHeaderInfo& info, uint32_t& indexCount,
                        bool& blockWritten, std::string& error);

// Looks back from the last of `indexCount` index records over at most
// `lookBack` of them for a message whose MSGID is `msgId`; its number in
// `number`. Reads a header's subfields only when its MSGID CRC matches.
bool FindJamMsgId(const JamAppendImage& base, uint32_t baseMsgNum, uint32_t indexCount,
                  const std::string& msgId, uint32_t lookBack, uint32_t& number);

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
