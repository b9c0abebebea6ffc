// Code page 437 to UTF-8 and back for a caller whose terminal speaks UTF-8.
// Bytes below 128 (text, controls, escape sequences) pass unchanged both ways.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

std::string CallerTextToUtf8(std::string_view cp437);

// UTF-8 from the caller, a byte at a time (sequences may be split across
// reads). A character code page 437 lacks is dropped; a byte that is no
// part of valid UTF-8 (a terminal that sends code page 437 after all) is
// kept as the code page 437 byte it is. A sequence never yields a byte
// below 128, so no control can be smuggled in as a long form.
class CallerUtf8Decoder {
public:
    void Feed(uint8_t byte, std::string& out);
    bool Pending() const { return have_ > 0; }

private:
    void FlushAsIs(std::string& out);
    void Start(uint8_t byte, std::string& out);

    uint8_t bytes_[4] = {};
    int have_ = 0, need_ = 0;
    char32_t value_ = 0;
};
