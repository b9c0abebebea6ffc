/*
 * Hashes a string held in memory with SHA-1. Sha1 pads a copy to whole 64-byte blocks, hands them
 * in order to Block, which folds each into the five state words, then writes those words out high
 * byte first.
 */
#include "msgform/sha1.h"

namespace {

// `n` must stay within 1 to 31: a shift by 32 is undefined.
uint32_t Rotate(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

void Block(const uint8_t* p, uint32_t h[5]) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(p[4 * i]) << 24 | uint32_t(p[4 * i + 1]) << 16 |
               uint32_t(p[4 * i + 2]) << 8 | p[4 * i + 3];
    for (int i = 16; i < 80; ++i) w[i] = Rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f, k;
        if (i < 20) f = (b & c) | (~b & d), k = 0x5A827999;
        else if (i < 40) f = b ^ c ^ d, k = 0x6ED9EBA1;
        else if (i < 60) f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
        else f = b ^ c ^ d, k = 0xCA62C1D6;
        uint32_t t = Rotate(a, 5) + f + e + k + w[i];
        e = d, d = c, c = Rotate(b, 30), b = a, a = t;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
}

}  // namespace

std::array<uint8_t, 20> Sha1(const std::string& bytes) {
    uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::string m = bytes;
    const uint64_t bits = uint64_t(bytes.size()) * 8;
    // "abc" grows to 4 bytes here, to 56 with the zeros and to 64 with the length; 56 bytes of
    // input need a second block, 128 in all.
    m += char(0x80);
    while (m.size() % 64 != 56) m += char(0);
    for (int i = 7; i >= 0; --i) m += char(bits >> (8 * i));
    for (size_t i = 0; i < m.size(); i += 64) Block(reinterpret_cast<const uint8_t*>(m.data()) + i, h);
    std::array<uint8_t, 20> out;
    for (int i = 0; i < 20; ++i) out[i] = uint8_t(h[i / 4] >> (24 - 8 * (i % 4)));
    return out;
}
