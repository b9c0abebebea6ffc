/*
 * Pins down the text form of one entry and the fixed-size record it becomes. ReadEntryLine turns a
 * line into a record or a status, and WriteEntryLine builds the line again from a number and a
 * record, so several tests feed one with what the other accepts. Tables of cases trace the line
 * under test, so a failure names its input. The last test checks the byte layout of the encoded
 * record.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "language/lng_entry.h"

namespace {

// A null Text marks a line that must be refused with BadMaxLength; its two numbers are then not
// compared.
struct ReadCase {
    const char* Line;
    const char* Text;
    int MaxLength;
    int TrailingSpaces;
};

// The text begins after the first quote, and quotes inside it are kept unless a comma follows
// directly. In "quoted"",9 the first of the two closing quotes is therefore part of the text.
TEST(EntryLine, ReadsTextMaximumAndTrailingSpaces) {
    const ReadCase cases[] = {
        {"7---: \"Enter a date \",30", "Enter a date ", 30, 1},
        {"12--: \"Name:  \",10", "Name:  ", 10, 2},
        {"5---: \"\",0", "", 0, 0},
        {"5---: \"    \",8", "    ", 8, 4},                 // only spaces
        {"99--: \"Yes\",3", "Yes", 3, 0},                    // prefix never checked
        {"garbage \"Yes\",3", "Yes", 3, 0},
        {"1---: \"Say \"hi\" now\",20", "Say \"hi\" now", 20, 0},
        {"1---: \"quoted\"\",9", "quoted\"", 9, 0},          // ends at the first ",
        {"1---: \"a\",b\",5", nullptr, 0, 0},               // tail "b\",5" is no number
        {"1---: \"Yes\", 3 ", "Yes", 3, 0},                  // blanks around the number
        {"1---: \"Yes\",127", "Yes", 127, 0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.Line);
        EntryRecord entry{};
        const EntryLineStatus status = ReadEntryLine(c.Line, entry);
        if (!c.Text) {
            EXPECT_EQ(status, EntryLineStatus::BadMaxLength);
            continue;
        }
        ASSERT_EQ(status, EntryLineStatus::Ok);
        EXPECT_EQ(EntryText(entry), c.Text);
        EXPECT_EQ(entry.MaxLength, c.MaxLength);
        EXPECT_EQ(entry.TrailingSpaces, c.TrailingSpaces);
    }
}

// The maximum is stored in an int8_t, so 128 has to be refused and not wrapped, as does a number
// too long for an int. A blank between quote and comma breaks the closing pair.
TEST(EntryLine, RefusesBadMaximumsAndMissingPair) {
    const std::pair<const char*, EntryLineStatus> cases[] = {
        {"1---: \"Yes\",128", EntryLineStatus::BadMaxLength},
        {"1---: \"Yes\",-1", EntryLineStatus::BadMaxLength},
        {"1---: \"Yes\",+3", EntryLineStatus::BadMaxLength},
        {"1---: \"Yes\",", EntryLineStatus::BadMaxLength},
        {"1---: \"Yes\",3x", EntryLineStatus::BadMaxLength},
        {"1---: \"Yes\",99999999999999999999", EntryLineStatus::BadMaxLength},
        {"1---: \"Yes\" ,3", EntryLineStatus::NoClosingPair},
        {"1---: Yes,3", EntryLineStatus::NoClosingPair},
        {"   ", EntryLineStatus::NoClosingPair},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        EntryRecord entry{};
        EXPECT_EQ(ReadEntryLine(line, entry), expected);
    }
}

TEST(EntryLine, LongLineIsCutAt255) {
    // The closing pair sits at 252-253, the maximum's digits at 254-255:
    // the cut keeps only the first digit.
    const std::string line = "1---: \"" + std::string(245, 'a') + "\",12";
    EntryRecord entry{};
    // ReadEntryLine does not compare the text with its maximum, so 245 characters against 1 are
    // still Ok; ReadSource reports that case as TextTooLong.
    ASSERT_EQ(ReadEntryLine(line, entry), EntryLineStatus::Ok);
    EXPECT_EQ(entry.TextLength, 245);
    EXPECT_EQ(entry.MaxLength, 1);
}

// A semicolon counts only as the first character. A line of blanks is no comment either, and
// ReadEntryLine refuses it with NoClosingPair.
TEST(EntryLine, CommentsAndEmptyLinesCarryNoEntry) {
    EXPECT_TRUE(IsCommentLine("; a comment"));
    EXPECT_TRUE(IsCommentLine(";"));
    EXPECT_TRUE(IsCommentLine(""));
    EXPECT_FALSE(IsCommentLine(" ; not at the start"));
    EXPECT_FALSE(IsCommentLine("1---: \"x\",1"));
}

// Dashes fill the number to four places. The text's own trailing blanks give way to exactly
// TrailingSpaces of them, so "Enter a date" with a count of 1 gains one.
TEST(EntryLine, WritesTheEditorLayout) {
    EntryRecord entry{};
    SetEntryText(entry, "Enter a date");
    entry.MaxLength = 30;
    entry.TrailingSpaces = 1;
    EXPECT_EQ(WriteEntryLine(7, entry), "7---: \"Enter a date \",30");
    EXPECT_EQ(WriteEntryLine(12, entry), "12--: \"Enter a date \",30");
    EXPECT_EQ(WriteEntryLine(123, entry), "123-: \"Enter a date \",30");
    EXPECT_EQ(WriteEntryLine(1234, entry), "1234: \"Enter a date \",30");

    // A text padded by the editor keeps exactly its trailing-space count.
    SetEntryText(entry, "Name:        ");
    entry.MaxLength = 13;
    entry.TrailingSpaces = 2;
    EXPECT_EQ(WriteEntryLine(3, entry), "3---: \"Name:  \",13");

    SetEntryText(entry, "   ");
    entry.TrailingSpaces = 3;
    EXPECT_EQ(WriteEntryLine(4, entry), "4---: \"   \",13");
}

// The number passed in must match the prefix, because writing uses the argument and reading
// ignores the prefix.
TEST(EntryLine, ReadThenWriteGivesTheLineBack) {
    const std::pair<int, const char*> lines[] = {
        {1, "1---: \"Yes\",3"}, {2, "2---: \"\",0"}, {3, "3---: \"  \",5"},
        {10, "10--: \"a \"quote\" b  \",40"}};
    for (const auto& [number, line] : lines) {
        EntryRecord entry{};
        ASSERT_EQ(ReadEntryLine(line, entry), EntryLineStatus::Ok);
        EXPECT_EQ(WriteEntryLine(number, entry), line);
    }
}

// Written out, a",b would end at its own quote and comma when read back, leaving a tail that is no
// number.
TEST(EntryLine, TextWithQuoteCommaCannotBeWritten) {
    EXPECT_FALSE(TextCanBeWritten("a\",b"));
    EXPECT_TRUE(TextCanBeWritten("a\" ,b"));
}

TEST(EntryRecordLayout, FieldsAtTheirOffsets) {
    EntryRecord entry{};
    SetEntryText(entry, "Hi  ");
    entry.MaxLength = 127;
    entry.TrailingSpaces = 2;
    char bytes[EntryRecordSize];
    EncodeEntryRecord(entry, bytes);
    // The length byte counts trailing blanks too. Bytes 1 to 255 belong to the text however short
    // it is, which keeps the two numbers at fixed offsets.
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(std::string(bytes + 1, 4), "Hi  ");
    EXPECT_EQ(bytes[256], 127);
    EXPECT_EQ(bytes[257], 2);

    const EntryRecord back = DecodeEntryRecord(bytes);
    EXPECT_EQ(EntryText(back), "Hi  ");
    EXPECT_EQ(back.MaxLength, 127);
    EXPECT_EQ(back.TrailingSpaces, 2);
}

}  // namespace
