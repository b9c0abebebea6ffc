// The sixteen colours of the PC's text screen, by their attribute numbers.
// A plain enum in a namespace: the framework's numeric colour arguments
// take Colour::White as they are, and the door's own calls take Colour::Name
// so that a bare number does not pass for a colour.
#pragma once
#include <cstdint>

namespace Colour {
enum Name : int16_t {
    Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGrey,
    DarkGrey, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White,
};
}  // namespace Colour
