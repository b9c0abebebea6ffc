/*
 * Computes a table-driven CRC-32 in which ASCII letters count the same in either case. The table
 * of 256 remainders is built at the first call and serves the later ones.
 */
#include <array>

#include "msgform/jam_format.h"

namespace {

std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

}  // namespace

uint32_t JamCrc32(const std::string& text) {
    static const std::array<uint32_t, 256> table = MakeTable();
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : text) {
        uint8_t b = uint8_t(ch);
        if (b >= 'A' && b <= 'Z') b = uint8_t(b - 'A' + 'a');  // only A-Z, whatever the locale
        crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    }
    return crc;
}
