// Short forms of the framework's eleven- and fourteen-argument calls for the
// door's screens: blink, bell and case are always off here.
#pragma once
#include <cstdint>
#include <string>
#include "framework/vestra.h"

inline void ShowAt(const std::string& text, int16_t fg, int16_t bg, int16_t row, int16_t col,
                   int16_t newline = 0, int16_t centre = 0, int16_t markup = 0) {
    ShowText(std::string(text), fg, bg, 0, 0, row, col, newline, centre, 0, markup);
}

// Every door field returns by itself once full (auto-enter).
inline void Ask(int16_t length, int32_t timeout, int16_t echoFg, int16_t echoBg,
                const std::string& prompt, int16_t promptFg, int16_t promptBg, int16_t row,
                int16_t col, int16_t echo) {
    InputField(length, timeout, echoFg, echoBg, 1, prompt, promptFg, promptBg, row, col, echo);
}

// The dark grey panel of character 206 behind the door's boxes.
inline void DrawPanel(int16_t top, int16_t bottom) {
    DrawBox(top, 5, bottom, 75, 0, 15, 0, 8, 0, 206, 0, "", 0, 0);
}

constexpr int32_t FieldTimeout = 180;
inline const std::string TimedOut = "-1";
