// The JAM message base: four files beside each other (.jhr headers, .jdt
// texts, .jdx index, .jlr last-read records). Every number is little-endian.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kJamSignature[4] = {'J', 'A', 'M', '\0'};
inline constexpr uint32_t kJamHeaderInfoSize = 1024;   // fixed block at the start of .jhr
inline constexpr uint32_t kJamFixedHeaderSize = 76;    // a message header before its subfields
inline constexpr uint32_t kJamSubfieldHeadSize = 8;
inline constexpr uint32_t kJamIndexRecordSize = 8;
inline constexpr uint32_t kJamLastReadRecordSize = 16;
inline constexpr uint16_t kJamRevision = 1;
inline constexpr uint32_t kJamNoCrc = 0xFFFFFFFFu;     // also "no password"
inline constexpr uint32_t kJamEmptySlot = 0xFFFFFFFFu; // index record with no header

// Subfield identifiers.
inline constexpr uint16_t kJamSenderName = 2;
inline constexpr uint16_t kJamReceiverName = 3;
inline constexpr uint16_t kJamMsgId = 4;
inline constexpr uint16_t kJamSubject = 6;
inline constexpr uint16_t kJamPid = 7;
inline constexpr uint16_t kJamKludge = 2000;
inline constexpr uint16_t kJamTimeZone = 2004;

// Longest data the format allows in these subfields.
inline constexpr size_t kJamNameMax = 100;  // sender, receiver, subject
inline constexpr size_t kJamPidMax = 40;
inline constexpr size_t kJamMsgIdMax = 80;

// Message attributes.
inline constexpr uint32_t kJamMsgLocal = 0x00000001u;
inline constexpr uint32_t kJamMsgPrivate = 0x00000004u;
inline constexpr uint32_t kJamMsgTypeLocal = 0x00800000u;
inline constexpr uint32_t kJamMsgDeleted = 0x80000000u;

struct JamHeaderInfo {
    uint32_t dateCreated = 0;
    uint32_t modCounter = 0;
    uint32_t activeMsgs = 0;
    uint32_t passwordCrc = kJamNoCrc;
    uint32_t baseMsgNum = 1;
};

struct JamSubfield {
    uint16_t loId = 0;
    uint16_t hiId = 0;
    std::string data;
};

struct JamMessageHeader {
    uint16_t revision = kJamRevision;
    uint16_t reservedWord = 0;
    uint32_t subfieldLen = 0;
    uint32_t timesRead = 0;
    uint32_t msgIdCrc = kJamNoCrc;
    uint32_t replyCrc = kJamNoCrc;
    uint32_t replyTo = 0;
    uint32_t reply1st = 0;
    uint32_t replyNext = 0;
    uint32_t dateWritten = 0;
    uint32_t dateReceived = 0;
    uint32_t dateProcessed = 0;
    uint32_t messageNumber = 0;
    uint32_t attribute = 0;
    uint32_t attribute2 = 0;
    uint32_t txtOffset = 0;
    uint32_t txtLen = 0;
    uint32_t passwordCrc = kJamNoCrc;
    uint32_t cost = 0;
    std::vector<JamSubfield> subfields;
};

struct JamIndexRecord {
    uint32_t userCrc = kJamEmptySlot;
    uint32_t hdrOffset = kJamEmptySlot;
    bool Empty() const { return userCrc == kJamEmptySlot && hdrOffset == kJamEmptySlot; }
};

// CRC-32 (polynomial EDB88320h, seed FFFFFFFFh, no final inversion) of the
// text with A-Z lowered, as the index and last-read records key on it.
uint32_t JamCrc32(const std::string& text);
