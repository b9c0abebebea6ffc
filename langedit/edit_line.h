// The edit buffer of the current line: a text padded to its maximum
// length, a cursor in it and the part shown in the 74-column text area.
// Positions count from 1, as on the ruler.
#pragma once
#include <string>

constexpr int TextAreaWidth = 74;

struct EditLine {
    std::string text;      // always exactly the entry's maximum length
    int cursor = 1;
    int viewFirst = 1;     // the buffer positions shown in the text area
    int viewLast = 0;
    bool modified = false; // a key changed the buffer
};

enum class EditKey { Left, Right, Home, End, WordRight, WordLeft, Delete, Backspace };

// `text` padded with spaces (or cut) to `maxLength`.
std::string PaddedText(const std::string& text, int maxLength);

// A fresh buffer: cursor on position 1, view from the start.
EditLine StartEditLine(const std::string& paddedText);

void ApplyEditKey(EditLine& line, EditKey key);
// A character 32-255 typed at the cursor.
void TypeCharacter(EditLine& line, char ch, bool insertMode);

// True when the buffer's last `trailingSpaces` positions are blank.
bool KeepsTrailingSpaces(const std::string& text, int trailingSpaces);
