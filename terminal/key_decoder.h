// Decodes terminal key sequences (xterm, tmux/screen, Linux console) into
// what the PC keyboard gives: an ordinary key is its byte, an extended key
// is byte 0 followed by the PC scan code. A UTF-8 character becomes its
// code page 437 byte (none when it has no such byte); bytes that are not
// UTF-8 stay themselves.
#pragma once
#include <cstdint>
#include <string>

namespace Scan {
constexpr uint8_t Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D,
    End = 0x4F, Down = 0x50, PgDn = 0x51, Ins = 0x52, Del = 0x53,
    F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F, F6 = 0x40,
    F7 = 0x41, F8 = 0x42, F9 = 0x43, F10 = 0x44, CtrlLeft = 0x73,
    CtrlRight = 0x74, CtrlEnd = 0x75, CtrlHome = 0x77, AltN = 0x31, AltX = 0x2D;
}

struct KeyDecoder {
    std::string pending;  // bytes of an unfinished escape sequence
    bool skipping = false;  // inside an overlong sequence, dropped up to its end
    std::string utf8;       // bytes of an unfinished UTF-8 character
};

// Feeds bytes; appends decoded keys (one or two bytes each) to `keys`.
void KeyDecoderFeed(KeyDecoder& dec, std::string_view bytes, std::string& keys);

// True while an Escape or a UTF-8 character waits for more bytes.
bool KeyDecoderPending(const KeyDecoder& dec);

// No further byte came in time: a lone Escape is the Escape key; an
// unfinished sequence is dropped; the bytes of an unfinished UTF-8
// character stay themselves.
void KeyDecoderTimeout(KeyDecoder& dec, std::string& keys);

// How long to wait for the rest of an escape sequence.
constexpr int KeyEscapeWaitMs = 30;
