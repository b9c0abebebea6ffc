// The editor's colours as PC text attributes: foreground in bits 0-3,
// background in bits 4-6, blink in bit 7.
#pragma once
#include <cstdint>

namespace Colour {
constexpr uint8_t Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, LightGrey = 7,
                  LightBlue = 9, LightGreen = 10, LightRed = 12, Yellow = 14, White = 15;
}

constexpr uint8_t Attr(uint8_t fg, uint8_t bg, bool blink = false) {
    return uint8_t(fg | (bg << 4) | (blink ? 0x80 : 0));
}

constexpr uint8_t NormalAttr = Attr(Colour::LightGrey, Colour::Black);
