// Framed boxes, block-letter banners and attribute bytes.
#pragma once
#include <cstdint>
#include <string>

void DrawBox(int16_t top, int16_t left, int16_t bottom, int16_t right,
             int16_t style, int16_t frameFg, int16_t frameBg, int16_t fillFg,
             int16_t fillBg, int16_t fillChar, int16_t shadow,
             const std::string& title, int16_t titleFg, int16_t titleBg);

// On the sysop's screen only.
void DrawBigText(const std::string& text, const std::string& fill,
                 int16_t row, int16_t column, uint8_t attribute);

uint8_t MakeAttribute(int16_t foreground, int16_t background);

// The PC's 8 x 8 pattern of character c (0-127): 8 rows, top first.
const uint8_t* BigFontGlyph(uint8_t c);
