/*
 * Moves numbers and text between byte offsets of a std::string record and ordinary values. The
 * readers build on At and FieldText, the writers on PutBits and PutText, which overwrite bytes in
 * place so that the record keeps its length. Offsets are not checked here, so the record must
 * cover the whole field before a call.
 */
#include "dropfiles/pcboard_fields.h"

#include <algorithm>

namespace {

uint8_t At(const std::string& record, size_t offset) {
    // The cast keeps a byte of 0x80 or more from being sign-extended where char is signed.
    return static_cast<uint8_t>(record[offset]);
}

void PutBits(std::string& record, size_t offset, uint32_t bits, int bytes) {
    for (int i = 0; i < bytes; ++i)
        record[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

}  // namespace

int16_t FieldInt16(const std::string& record, size_t offset) {
    // Bytes FF FF combine to 65535, which the cast turns into -1.
    return static_cast<int16_t>(At(record, offset) | At(record, offset + 1) << 8);
}

int32_t FieldInt32(const std::string& record, size_t offset) {
    // Built unsigned, because a high byte shifted by 24 in a signed int would run into the sign
    // bit.
    const uint32_t bits = uint32_t{At(record, offset)} | uint32_t{At(record, offset + 1)} << 8 |
                          uint32_t{At(record, offset + 2)} << 16 |
                          uint32_t{At(record, offset + 3)} << 24;
    return static_cast<int32_t>(bits);
}

uint8_t FieldByte(const std::string& record, size_t offset) { return At(record, offset); }

std::string FieldText(const std::string& record, size_t offset, size_t width) {
    std::string text = record.substr(offset, width);
    for (char& c : text)
        if (c == '\0') c = ' ';
    return text;
}

std::string FieldTrimmed(const std::string& record, size_t offset, size_t width) {
    const std::string text = FieldText(record, offset, width);
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool PutInt16(std::string& record, size_t offset, int32_t value) {
    // Tested before narrowing: 40000 would otherwise be stored as bytes that read back as -25536.
    if (value < INT16_MIN || value > INT16_MAX) return false;
    PutBits(record, offset, static_cast<uint32_t>(value), 2);
    return true;
}

bool PutByte(std::string& record, size_t offset, int32_t value) {
    if (value < 0 || value > 255) return false;
    PutBits(record, offset, static_cast<uint32_t>(value), 1);
    return true;
}

void PutInt32(std::string& record, size_t offset, int32_t value) {
    PutBits(record, offset, static_cast<uint32_t>(value), 4);
}

void PutLow16(std::string& record, size_t offset, int32_t value) {
    PutBits(record, offset, static_cast<uint32_t>(value), 2);
}

void PutText(std::string& record, size_t offset, size_t width, const std::string& text) {
    // With width 5, "Ann" gains two blanks and "Charlotte" becomes "Charl".
    const std::string field = text.substr(0, width) + std::string(width - std::min(width, text.size()), ' ');
    record.replace(offset, width, field);
}

void PutTextKeepingForm(std::string& record, size_t offset, size_t width, const std::string& text) {
    if (FieldText(record, offset, width) == text || FieldTrimmed(record, offset, width) == text)
        return;
    PutText(record, offset, width, text);
}
