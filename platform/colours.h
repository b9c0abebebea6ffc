// The sixteen colours of the PC's text screen, by their attribute numbers.
// A plain enum in a namespace: numeric colour arguments take Colour::White
// as they are, and a parameter of type Colour::Name takes no bare number.
#pragma once
#include <cstdint>

namespace Colour {
enum Name : int16_t {
    Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGrey,
    DarkGrey, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White,
};
}  // namespace Colour
