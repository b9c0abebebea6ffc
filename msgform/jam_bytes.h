// Little-endian fields read and written one by one, never by overlaying a
// struct on the bytes. The reader stops at the end of its bytes and says so.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class ByteReader {
public:
    ByteReader(std::string_view bytes, uint64_t start) : bytes_(bytes), pos_(start) {}

    bool Has(uint64_t count) const { return pos_ <= bytes_.size() && count <= bytes_.size() - pos_; }
    uint16_t U16() {
        if (!Has(2)) return Fail();
        uint16_t v = uint16_t(Byte(0) | Byte(1) << 8);
        pos_ += 2;
        return v;
    }
    uint32_t U32() {
        if (!Has(4)) return Fail();
        uint32_t v = Byte(0) | Byte(1) << 8 | Byte(2) << 16 | uint32_t(Byte(3)) << 24;
        pos_ += 4;
        return v;
    }
    std::string Take(uint64_t count) {
        if (!Has(count)) return Fail(), std::string();
        std::string s(bytes_.substr(size_t(pos_), size_t(count)));
        pos_ += count;
        return s;
    }
    bool ok() const { return ok_; }
    uint64_t pos() const { return pos_; }

private:
    uint32_t Byte(size_t i) const { return uint8_t(bytes_[size_t(pos_) + i]); }
    uint16_t Fail() {
        ok_ = false;
        pos_ = bytes_.size() + 1;  // every later read fails too
        return 0;
    }

    std::string_view bytes_;
    uint64_t pos_;
    bool ok_ = true;
};

inline void PutU16(std::string& out, uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
}

inline void PutU32(std::string& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out += char((v >> shift) & 0xFF);
}

// Overwrites four bytes at `at` of `out`, which must already hold them.
inline void SetU32(std::string& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = char((v >> (8 * i)) & 0xFF);
}
