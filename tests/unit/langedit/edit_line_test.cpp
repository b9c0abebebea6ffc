/*
 * Checks the editing of one text field of fixed length. The text is padded with spaces to its full
 * length and keeps that length through every edit, so a deletion brings in a space and an
 * insertion pushes a character out. Keys and typed characters change the same EditLine in turn,
 * with positions counted from 1. A view of at most 74 positions follows the cursor through longer
 * fields.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "langedit/edit_line.h"

namespace {

EditLine Line(const std::string& text, int maxLength) {
    return StartEditLine(PaddedText(text, maxLength));
}

void Keys(EditLine& line, std::initializer_list<EditKey> keys) {
    for (EditKey key : keys) ApplyEditKey(line, key);
}

void Type(EditLine& line, const std::string& text, bool insert) {
    for (char c : text) TypeCharacter(line, c, insert);
}

TEST(EditLine, StartsPaddedWithTheWholeShortFieldInView) {
    const EditLine line = Line("Yes", 10);
    EXPECT_EQ(line.text, "Yes       ");
    EXPECT_EQ(line.cursor, 1);
    EXPECT_EQ(line.viewFirst, 1);
    EXPECT_EQ(line.viewLast, 10);
    EXPECT_FALSE(line.modified);
}

// Inserting pushes the last character out of the full field. When overwriting, the cursor stays on
// position 10 once it is there, so A, B and C each replace the one before.
TEST(EditLine, TypingNeverGrowsTheField) {
    EditLine insert = Line("abcdefghij", 10);
    ApplyEditKey(insert, EditKey::Home);
    Type(insert, "XY", true);
    EXPECT_EQ(insert.text, "XYabcdefgh");   // the tenth character fell off
    EXPECT_EQ(insert.cursor, 3);

    EditLine overwrite = Line("", 10);
    Type(overwrite, "0123456789ABC", false);
    EXPECT_EQ(overwrite.text, "012345678C");  // stops at 10, replacing the last
    EXPECT_EQ(overwrite.cursor, 10);
    EXPECT_TRUE(overwrite.modified);
}

TEST(EditLine, DeleteAndBackspaceCloseUpWithASpace) {
    EditLine line = Line("abcd", 6);
    ApplyEditKey(line, EditKey::Backspace);   // at position 1: nothing
    EXPECT_FALSE(line.modified);
    // Right puts the cursor on "b", which Delete takes out. The next Right moves to "d" at
    // position 3, and Backspace removes the "c" before it and steps back to 2.
    Keys(line, {EditKey::Right, EditKey::Delete});
    EXPECT_EQ(line.text, "acd   ");
    Keys(line, {EditKey::Right, EditKey::Backspace});
    EXPECT_EQ(line.text, "ad    ");
    EXPECT_EQ(line.cursor, 2);
    EXPECT_TRUE(line.modified);
}

// A move to the right goes to the start of the next word. A move to the left goes to the start of
// the word the cursor is inside, or of the one before when it is already at a start.
TEST(EditLine, WordMoves) {
    struct Case { int from; EditKey key; int to; };
    // positions: 1 "one", 5 "two", 11 "three", then blanks to 20
    const std::vector<Case> cases = {
        {1, EditKey::WordRight, 5},  {5, EditKey::WordRight, 11}, {6, EditKey::WordRight, 11},
        {11, EditKey::WordRight, 11},  // only blanks follow: stays
        {11, EditKey::WordLeft, 5},  {13, EditKey::WordLeft, 11}, {5, EditKey::WordLeft, 1},
        {3, EditKey::WordLeft, 1},   {1, EditKey::WordLeft, 1},   {20, EditKey::WordLeft, 11},
    };
    for (const Case& c : cases) {
        EditLine line = Line("one two   three", 20);
        line.cursor = c.from;
        ApplyEditKey(line, c.key);
        EXPECT_EQ(line.cursor, c.to) << "from " << c.from;
    }
}

TEST(EditLine, LongFieldScrollsSideways) {
    EditLine line = Line("", 100);
    EXPECT_EQ(line.viewLast, 74);
    for (int i = 1; i < 74; ++i) ApplyEditKey(line, EditKey::Right);
    EXPECT_EQ(line.cursor, 74);
    EXPECT_EQ(line.viewFirst, 1);
    ApplyEditKey(line, EditKey::Right);
    EXPECT_EQ(line.cursor, 75);
    EXPECT_EQ(line.viewFirst, 2);
    EXPECT_EQ(line.viewLast, 75);

    // The view ends at the cursor, so it starts at 100 - 74 + 1 = 27.
    ApplyEditKey(line, EditKey::End);
    EXPECT_EQ(line.cursor, 100);
    EXPECT_EQ(line.viewFirst, 27);
    EXPECT_EQ(line.viewLast, 100);
    ApplyEditKey(line, EditKey::Right);   // at the end already
    EXPECT_EQ(line.viewLast, 100);

    // Set by hand, which leaves the view at 27 to 100; the next step left then has to pull it
    // along.
    line.cursor = 27;
    ApplyEditKey(line, EditKey::Left);    // from the view's first position
    EXPECT_EQ(line.viewFirst, 26);
    ApplyEditKey(line, EditKey::Backspace);
    EXPECT_EQ(line.cursor, 25);
    EXPECT_EQ(line.viewFirst, 25);

    ApplyEditKey(line, EditKey::Home);
    EXPECT_EQ(line.cursor, 1);
    EXPECT_EQ(line.viewFirst, 1);
    EXPECT_EQ(line.viewLast, 74);

    line.cursor = 74;
    Type(line, "x", false);               // passing the view's last position
    EXPECT_EQ(line.cursor, 75);
    EXPECT_EQ(line.viewFirst, 2);
}

// The word starts at 92, behind 90 letters and a space, so the view begins at 92 - 73 = 19.
TEST(EditLine, WordMovesScrollALongField) {
    EditLine line = Line(std::string(90, 'a') + " word", 100);
    ApplyEditKey(line, EditKey::WordRight);
    EXPECT_EQ(line.cursor, 92);
    EXPECT_EQ(line.viewLast, 92);     // the cursor is the view's last position
    EXPECT_EQ(line.viewFirst, 19);
    ApplyEditKey(line, EditKey::WordLeft);
    EXPECT_EQ(line.cursor, 1);
    EXPECT_EQ(line.viewFirst, 1);     // and here its first
    EXPECT_EQ(line.viewLast, 74);
}

// The cursor stays at 1 although the field has no such position, so each edit has to check the
// length before it touches the text.
TEST(EditLine, FieldOfLengthZeroTakesNothing) {
    EditLine line = Line("", 0);
    Keys(line, {EditKey::End, EditKey::Right, EditKey::Delete, EditKey::Backspace,
                EditKey::WordRight});
    Type(line, "abc", true);
    EXPECT_EQ(line.text, "");
    EXPECT_EQ(line.cursor, 1);
    EXPECT_FALSE(line.modified);
}

// Only spaces at the very end count: "Name:   x" has three inside, yet fails for one.
TEST(EditLine, TrailingSpacesKept) {
    EXPECT_TRUE(KeepsTrailingSpaces("Name:  ", 2));
    EXPECT_TRUE(KeepsTrailingSpaces("Name:x", 0));
    EXPECT_FALSE(KeepsTrailingSpaces("Name: x", 2));
    EXPECT_FALSE(KeepsTrailingSpaces("Name:   x", 1));
    EXPECT_TRUE(KeepsTrailingSpaces("    ", 4));
}

}  // namespace
