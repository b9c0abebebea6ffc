#include "langedit/edit_line.h"

#include <algorithm>

namespace {

int Length(const EditLine& line) { return int(line.text.size()); }

bool SpaceAt(const EditLine& line, int position) { return line.text[position - 1] == ' '; }

void ScrollLeft(EditLine& line) {
    --line.viewFirst;
    --line.viewLast;
}

void ScrollRight(EditLine& line) {
    ++line.viewFirst;
    ++line.viewLast;
}

void ViewFromStart(EditLine& line) {
    line.viewFirst = 1;
    line.viewLast = std::min(Length(line), TextAreaWidth);
}

// Scrolls just enough to show the cursor, which becomes the view's first
// or last position.
void ShowCursor(EditLine& line) {
    if (line.cursor < line.viewFirst) {
        line.viewFirst = line.cursor;
        line.viewLast = line.cursor + TextAreaWidth - 1;
    } else if (line.cursor > line.viewLast) {
        line.viewLast = line.cursor;
        line.viewFirst = line.cursor - TextAreaWidth + 1;
    }
}

// The first non-space after the next space, or the cursor when none.
int NextWord(const EditLine& line) {
    int p = line.cursor;
    while (p <= Length(line) && !SpaceAt(line, p)) ++p;
    while (p <= Length(line) && SpaceAt(line, p)) ++p;
    return p <= Length(line) ? p : line.cursor;
}

// The first character of the word before the cursor, or position 1.
int PreviousWord(const EditLine& line) {
    int p = line.cursor - 1;
    while (p >= 1 && SpaceAt(line, p)) --p;
    if (p < 1) return 1;
    while (p > 1 && !SpaceAt(line, p - 1)) --p;
    return p;
}

// Takes out the character at `position` and closes up with a space.
void RemoveAt(EditLine& line, int position) {
    line.text.erase(size_t(position - 1), 1);
    line.text += ' ';
    line.modified = true;
}

}  // namespace

std::string PaddedText(const std::string& text, int maxLength) {
    std::string padded = text.substr(0, size_t(std::max(maxLength, 0)));
    padded.resize(size_t(std::max(maxLength, 0)), ' ');
    return padded;
}

EditLine StartEditLine(const std::string& paddedText) {
    EditLine line;
    line.text = paddedText;
    ViewFromStart(line);
    return line;
}

void ApplyEditKey(EditLine& line, EditKey key) {
    if (line.text.empty()) return;   // a field of length 0 holds nothing
    switch (key) {
    case EditKey::Left:
        if (line.cursor <= 1) break;
        if (line.cursor == line.viewFirst) ScrollLeft(line);
        --line.cursor;
        break;
    case EditKey::Right:
        if (line.cursor >= Length(line)) break;
        if (line.cursor == line.viewLast) ScrollRight(line);
        ++line.cursor;
        break;
    case EditKey::Home:
        line.cursor = 1;
        ViewFromStart(line);
        break;
    case EditKey::End:
        line.cursor = Length(line);
        if (Length(line) > TextAreaWidth) {
            line.viewLast = Length(line);
            line.viewFirst = Length(line) - TextAreaWidth + 1;
        }
        break;
    case EditKey::WordRight:
    case EditKey::WordLeft:
        line.cursor = key == EditKey::WordRight ? NextWord(line) : PreviousWord(line);
        ShowCursor(line);
        break;
    case EditKey::Delete: RemoveAt(line, line.cursor); break;
    case EditKey::Backspace:
        if (line.cursor <= 1) break;
        RemoveAt(line, line.cursor - 1);
        if (line.cursor == line.viewFirst) ScrollLeft(line);
        --line.cursor;
        break;
    }
}

void TypeCharacter(EditLine& line, char ch, bool insertMode) {
    if (line.text.empty()) return;
    const size_t at = size_t(line.cursor - 1);
    if (insertMode) {
        line.text.insert(at, 1, ch);
        line.text.pop_back();   // pushed past the maximum length
    } else {
        line.text[at] = ch;
    }
    line.modified = true;
    if (line.cursor >= Length(line)) return;
    if (line.cursor == line.viewLast) ScrollRight(line);
    ++line.cursor;
}

bool KeepsTrailingSpaces(const std::string& text, int trailingSpaces) {
    if (trailingSpaces <= 0) return true;
    if (trailingSpaces > int(text.size())) return false;
    return text.find_first_not_of(' ', text.size() - size_t(trailingSpaces)) ==
           std::string::npos;
}
