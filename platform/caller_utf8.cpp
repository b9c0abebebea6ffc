/*
 * Translates a caller's text between code page 437 and UTF-8. Output is converted a whole string
 * at a time, while input goes through a decoder that keeps an unfinished sequence between calls.
 * Start opens a sequence, and Feed adds bytes until it is complete, then emits one byte, nothing,
 * or, by way of FlushAsIs, the raw bytes.
 */
#include "platform/caller_utf8.h"

#include "platform/cp437.h"

std::string CallerTextToUtf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size() + cp437.size() / 2);
    for (const char ch : cp437) {
        if (uint8_t(ch) < 0x80) out += ch;
        else out += Cp437ToUtf8(uint8_t(ch));
    }
    return out;
}

namespace {

// Smallest value each length may carry: a longer form is invalid.
constexpr char32_t Shortest[5] = {0, 0, 0x80, 0x800, 0x10000};

bool Continuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

void CallerUtf8Decoder::FlushAsIs(std::string& out) {
    for (int i = 0; i < have_; ++i) out += char(bytes_[i]);
    have_ = need_ = 0;
}

void CallerUtf8Decoder::Start(uint8_t byte, std::string& out) {
    if (byte < 0x80) {
        out += char(byte);
        return;
    }
    if (byte >= 0xC2 && byte <= 0xDF) need_ = 2, value_ = byte & 0x1F;
    else if (byte >= 0xE0 && byte <= 0xEF) need_ = 3, value_ = byte & 0x0F;
    else if (byte >= 0xF0 && byte <= 0xF4) need_ = 4, value_ = byte & 0x07;
    else {
        out += char(byte);  // a stray follower, C0, C1 or F5-FF
        return;
    }
    bytes_[0] = byte;
    have_ = 1;
}

void CallerUtf8Decoder::Feed(uint8_t byte, std::string& out) {
    if (have_ == 0) {
        Start(byte, out);
        return;
    }
    if (!Continuation(byte)) {
        // The sequence broke off: keep what came, and this byte (an Escape,
        // say) starts afresh.
        FlushAsIs(out);
        Start(byte, out);
        return;
    }
    bytes_[have_++] = byte;
    // Each follower adds six bits: C3 A9 starts with 3 and becomes E9 hex, which code page 437
    // holds as byte 82 hex.
    value_ = (value_ << 6) | (byte & 0x3F);
    if (have_ < need_) return;
    // E0 80 AF would give 2F hex, a plain "/", but three bytes must carry at least 800 hex, so the
    // bytes are kept raw. Surrogates are refused as well.
    const bool valid = value_ >= Shortest[need_] && value_ <= 0x10FFFF &&
                       !(value_ >= 0xD800 && value_ <= 0xDFFF);
    if (!valid) {
        FlushAsIs(out);
        return;
    }
    const int ch = Cp437FromUnicode(value_);
    if (ch >= 0) out += char(ch);
    have_ = need_ = 0;
}
