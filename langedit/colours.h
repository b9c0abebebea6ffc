// The editor's colours as PC text attributes: foreground in bits 0-3,
// background in bits 4-6, blink in bit 7.
#pragma once
#include <cstdint>
#include "platform/colours.h"

constexpr uint8_t Attr(uint8_t fg, uint8_t bg, bool blink = false) {
    return uint8_t(fg | (bg << 4) | (blink ? 0x80 : 0));
}

constexpr uint8_t NormalAttr = Attr(Colour::LightGrey, Colour::Black);
