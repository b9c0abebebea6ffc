// The door's way into the framework's eleven- and fourteen-argument calls:
// named colours, a position and flags, so that each call says what it draws.
// Blink, bell and case are always off here.
#pragma once
#include <cstdint>
#include <string>
#include "framework/vestra.h"
#include "platform/colours.h"

struct Colours {
    Colour::Name foreground;
    Colour::Name background = Colour::Black;
};

// Row or column 0 leaves the cursor where it is in that direction.
constexpr int16_t SameRow = 0, SameColumn = 0;
struct Position {
    int16_t row, column;
};

struct TextFlags {
    bool newline = false;  // end with CR LF
    bool centre = false;   // centred in the row (the column gives way)
    bool markup = false;   // marker characters such as } and | switch colours
};

inline void ShowAt(const std::string& text, Colours colours, Position at, TextFlags flags = {}) {
    ShowText(std::string(text), colours.foreground, colours.background, 0, 0, at.row, at.column,
             flags.newline, flags.centre, 0, flags.markup);
}

constexpr int32_t FieldTimeout = 180;

struct FieldLayout {
    int16_t length;  // 0: up to the framework's longest field
    Colours typed;
    Position at;
    bool echo = true;  // false: nothing typed is shown (one-key choices)
    std::string prompt = "";
    Colours promptColours = {Colour::Black};
    int32_t timeout = FieldTimeout;
};

// Every door field returns by itself once full (auto-enter).
inline FieldAnswer Ask(const FieldLayout& field) {
    return InputField(field.length, field.timeout, field.typed.foreground, field.typed.background, 1,
               field.prompt, field.promptColours.foreground, field.promptColours.background,
               field.at.row, field.at.column, field.echo);
}

// The framework's frame styles; any other number draws the frame in blanks.
enum class FrameStyle : int16_t { Blank = 0, Single = 1, Double = 2 };

struct BoxLayout {
    Position topLeft, bottomRight;
    Colours frame;
    Colours fill;  // black on black leaves the inside as it is
    std::string title = "";
    Colours titleColours = {Colour::Black};
    uint8_t fillChar = ' ';
    Colour::Name shadow = Colour::LightGrey;  // the shadow's background
    FrameStyle style = FrameStyle::Single;
};

inline void DrawFrame(const BoxLayout& box) {
    DrawBox(box.topLeft.row, box.topLeft.column, box.bottomRight.row, box.bottomRight.column,
            static_cast<int16_t>(box.style), box.frame.foreground, box.frame.background,
            box.fill.foreground, box.fill.background, box.fillChar, box.shadow, box.title,
            box.titleColours.foreground, box.titleColours.background);
}

// The dark grey panel of character 206 behind the door's boxes.
inline void DrawPanel(int16_t top, int16_t bottom) {
    constexpr uint8_t PanelChar = 206;
    DrawFrame({.topLeft = {top, 5},
               .bottomRight = {bottom, 75},
               .frame = {Colour::White, Colour::Black},
               .fill = {Colour::DarkGrey, Colour::Black},
               .fillChar = PanelChar,
               .shadow = Colour::Black,
               .style = FrameStyle::Blank});
}
