// Framed boxes with titles and shadows, block-letter banners, attributes.
#include "framework/boxit.h"

#include <algorithm>
#include "framework/display.h"
#include "terminal/local_screen.h"

// Eight bytes for each character code, one per row from the top, with the high bit as the leftmost
// dot.
extern const uint8_t BigFontPatterns[128][8];

namespace {

// FrameStyles fills this by position, so the order of the members must not change. titleLeft ends
// the line before the title, and titleRight takes it up again after it.
struct FrameChars {
    uint8_t topLeft, topRight, bottomLeft, bottomRight, vertical, horizontal,
        titleLeft, titleRight;
};

constexpr FrameChars FrameStyles[4] = {
    {218, 191, 192, 217, 179, 196, 180, 195},
    {201, 187, 200, 188, 186, 205, 181, 198},
    {214, 183, 211, 189, 186, 196, 180, 195},
    {213, 184, 212, 190, 179, 205, 181, 198},
};
constexpr FrameChars BlankFrame = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

constexpr int LastColumn = 80;
constexpr uint8_t FullBlock = 219;

std::string Repeat(uint8_t ch, int count) {
    // A negative count would become a huge size_t, so it is raised to 0 and gives an empty string.
    return std::string(static_cast<size_t>(std::max(count, 0)), static_cast<char>(ch));
}

std::string Char(uint8_t ch) { return std::string(1, static_cast<char>(ch)); }

void Put(std::string text, int16_t fg, int16_t bg, int row, int column) {
    ShowText(text, fg, bg, 0, 0, static_cast<int16_t>(row), static_cast<int16_t>(column),
             0, 0, 0, 0);
}

// Reads cells [first, last] of a row back from the sysop's page and shows
// them again in the shadow's colours: dimmed foreground on `shadow`. Cells
// off the page are left out; ShowText would pull them onto the edge.
void ShadowCells(int row, int first, int last, int16_t shadow) {
    first = std::max(first, 1);
    last = std::min(last, LastColumn);
    // ShowText keeps to the session area.
    if (row < 1 || row > LastSessionRow || first > last) return;
    std::string text;
    uint8_t lastAttr = 0;
    for (int col = first; col <= last; ++col) {
        const ScreenCell cell = ScreenGetCell(row, col);
        text += static_cast<char>(cell.ch);
        // Only the attribute of the last cell survives the loop, so the whole run is shown in one
        // foreground colour.
        lastAttr = cell.attr;
    }
    const int fg = lastAttr & 0x0F;
    // Bright colours 9 to 15 drop to their dark form, 15 to 7; 0 to 8 all become 8, so dark text
    // stays visible in the shadow.
    const int16_t dimmed = static_cast<int16_t>(fg >= 9 ? fg - 8 : 8);
    Put(text, dimmed, shadow, row, first);
}

void DrawTopEdge(const FrameChars& f, int top, int left, int width,
                 const std::string& title, int16_t frameFg, int16_t frameBg,
                 int16_t titleFg, int16_t titleBg) {
    if (title.empty()) {
        Put(Char(f.topLeft) + Repeat(f.horizontal, width) + Char(f.topRight), frameFg,
            frameBg, top, left);
        return;
    }
    // The title takes its length plus two blanks, and the rest is split around it. With width 20
    // and a title of 5, `framed` is 7, `rest` 13 and `s` 5. The left part is 7 long and the right
    // part, which gets the odd column, 8: 22 in all, the width plus two corners.
    const std::string framed = " " + title + " ";
    const int rest = width - static_cast<int>(framed.size());
    const int s = rest / 2 - 1;
    const std::string leftPart = Char(f.topLeft) + Repeat(f.horizontal, s) + Char(f.titleLeft);
    const std::string rightPart = Char(f.titleRight) +
                                  Repeat(f.horizontal, rest % 2 ? s + 1 : s) +
                                  Char(f.topRight);
    Put(leftPart, frameFg, frameBg, top, left);
    Put(framed, titleFg, titleBg, top, left + static_cast<int>(leftPart.size()));
    Put(rightPart, frameFg, frameBg, top,
        left + static_cast<int>(leftPart.size() + framed.size()));
}

}  // namespace

void DrawBox(int16_t top, int16_t left, int16_t bottom, int16_t right,
             int16_t style, int16_t frameFg, int16_t frameBg, int16_t fillFg,
             int16_t fillBg, int16_t fillChar, int16_t shadow,
             const std::string& title, int16_t titleFg, int16_t titleBg) {
    const FrameChars& f = (style >= 1 && style <= 4) ? FrameStyles[style - 1] : BlankFrame;
    const int width = std::max(right - left - 1, 0);
    const bool shadowed = shadow >= 0 && shadow <= 7;
    // Fill colours 0 on 0 mean no fill: what is on the screen inside the frame stays.
    const bool filled = fillFg != 0 || fillBg != 0;
    // Four columns go to the two blanks and the two title pieces. A longer title is left out, not
    // cut, since it would make the line lengths in DrawTopEdge negative.
    const std::string shownTitle =
        static_cast<int>(title.size()) > width - 4 ? std::string() : title;

    DrawTopEdge(f, top, left, width, shownTitle, frameFg, frameBg, titleFg, titleBg);
    for (int row = top + 1; row <= bottom - 1; ++row) {
        Put(Char(f.vertical), frameFg, frameBg, row, left);
        if (filled)
            Put(Repeat(static_cast<uint8_t>(fillChar), width), fillFg, fillBg, row, left + 1);
        Put(Char(f.vertical), frameFg, frameBg, row, right);
        if (shadowed) ShadowCells(row, right + 1, right + 2, shadow);
    }
    Put(Char(f.bottomLeft) + Repeat(f.horizontal, width) + Char(f.bottomRight), frameFg,
        frameBg, bottom, left);
    if (shadowed) {
        // The loop stops above the bottom row, so that row gets its side shadow here. The top row
        // has none, which sets the shadow one row down.
        ShadowCells(bottom, right + 1, right + 2, shadow);
        // Starts two columns in and ends level with the side shadow: left 10 and right 31 give
        // width 20, so columns 12 to 33, which is right + 2.
        ShadowCells(bottom + 1, left + 2, left + width + 3, shadow);
    }
    if (filled) ScreenSetAttr(MakeAttribute(fillFg, fillBg));
}

const uint8_t* BigFontGlyph(uint8_t c) {
    static const uint8_t NoPattern[8] = {};
    // Codes from 128 up get an empty pattern, so they draw nothing but still take eight columns in
    // DrawBigText.
    return c < 128 ? BigFontPatterns[c] : NoPattern;
}

void DrawBigText(const std::string& text, const std::string& fill, int16_t row,
                 int16_t column, uint8_t attribute) {
    if (text.empty()) return;
    // Only the first character of `fill` is used.
    const uint8_t fillChar = fill.empty() ? FullBlock : static_cast<uint8_t>(fill[0]);
    for (int line = 0; line < 8; ++line) {
        for (size_t i = 0; i < text.size(); ++i) {
            const uint8_t bits = BigFontGlyph(static_cast<uint8_t>(text[i]))[line];
            // Bit 0 tests 0x80, the leftmost dot. Clear bits put no cell, so the background shows
            // through. The third character (i = 2) with bit 3 and column 10 lands on 10 + 16 + 3 =
            // 29.
            for (int bit = 0; bit < 8; ++bit)
                if (bits & (0x80 >> bit))
                    ScreenPutCell(row + line, column + static_cast<int>(i) * 8 + bit,
                                  fillChar, attribute);
        }
    }
}

uint8_t MakeAttribute(int16_t foreground, int16_t background) {
    // Foreground 16 and up asks for blinking, which is the top bit of the attribute. The
    // background is cut to 0-7 so that it cannot run into that bit: 30 on 1 gives 16 + 128 + 14 =
    // 158.
    const int blink = (foreground & 16) ? 0x80 : 0;
    return static_cast<uint8_t>((background & 7) * 16 + blink + (foreground & 15));
}
