#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "language/compiled.h"
#include "language/language.h"
#include "language_fixture.h"

namespace {

const std::string YesEmptyNo("\x03Yes\x00\x02No", 8);

std::string Records(std::initializer_list<IndexRecord> records) {
    std::string bytes;
    for (const IndexRecord& record : records) {
        char raw[IndexRecordSize];
        EncodeIndexRecord(record, raw);
        bytes.append(raw, IndexRecordSize);
    }
    return bytes;
}

using Load = ScratchDir;

TEST_F(Load, WorkedExample) {
    Write("L.cpl", YesEmptyNo);
    Write("L.idx", Records({{0, 3}, {4, 0}, {5, 2}}));
    LanguageTable table;
    table[2] = "stale";
    EXPECT_EQ(LoadLanguage(Path("L"), table, 3), 3);
    EXPECT_EQ(table[1], "Yes");
    EXPECT_EQ(table[2], "");
    EXPECT_EQ(table[3], "No");
}

TEST_F(Load, IndexAloneDecidesNotTheLengthByte) {
    Write("L.cpl", YesEmptyNo);
    Write("L.idx", Records({{0, 2}, {1, 3}}));
    LanguageTable table;
    EXPECT_EQ(LoadLanguage(Path("L"), table, 2), 2);
    EXPECT_EQ(table[1], "Ye");
    EXPECT_EQ(table[2], std::string("es\0", 3));
}

TEST_F(Load, MissingFilesGiveEmptyTextsAndZero) {
    LanguageTable table;
    table.fill("old");
    EXPECT_EQ(LoadLanguage(Path("NOWHERE"), table, 63), 0);
    for (int n = 1; n <= 63; ++n) EXPECT_EQ(table[n], "") << n;

    Write("HALF.idx", Records({{0, 3}}));   // .cpl missing
    EXPECT_EQ(LoadLanguage(Path("HALF"), table, 63), 0);

    // A FIFO nobody writes is no language, and no wait for a writer.
    Write("PIPE.idx", Records({{0, 3}}));
    ASSERT_EQ(mkfifo(Path("PIPE.cpl").c_str(), 0600), 0);
    EXPECT_EQ(LoadLanguage(Path("PIPE"), table, 63), 0);
    std::vector<std::string> texts;
    EXPECT_EQ(LoadLanguageTexts(Path("PIPE"), 1, 1, texts), 0);
}

TEST_F(Load, ShortIndexLoadsWhatItHolds) {
    Write("L.cpl", YesEmptyNo);
    // Two whole records and a torn third.
    Write("L.idx", Records({{0, 3}, {4, 0}}) + std::string("\x05\x00\x00", 3));
    LanguageTable table;
    table.fill("old");
    EXPECT_EQ(LoadLanguage(Path("L"), table, 63), 2);
    EXPECT_EQ(table[1], "Yes");
    EXPECT_EQ(table[3], "");
    EXPECT_EQ(table[63], "");
}

// Texts past a table's 63, read by number; a language made before them
// holds none, which its reader must be able to tell.
TEST_F(Load, TextsPastTheTableAreReadByNumber) {
    Write("L.cpl", YesEmptyNo);
    Write("L.idx", Records({{0, 3}, {4, 0}, {5, 2}}));
    std::vector<std::string> texts{"stale"};
    EXPECT_EQ(LoadLanguageTexts(Path("L"), 2, 3, texts), 2);
    EXPECT_EQ(texts, (std::vector<std::string>{"", "No", ""}));
    EXPECT_EQ(LoadLanguageTexts(Path("L"), 64, 6, texts), 0);
    EXPECT_EQ(texts, std::vector<std::string>(6));
    EXPECT_EQ(LoadLanguageTexts(Path("NOWHERE"), 1, 2, texts), 0);
    EXPECT_EQ(LoadLanguageTexts(Path("L"), 0, 2, texts), 0);
}

TEST_F(Load, HostileRecordsGiveEmptyTexts) {
    Write("L.cpl", YesEmptyNo);
    Write("L.idx", Records({
        {-1, 3},            // negative offset
        {0x7fffffff, 3},    // far past the end
        {0, -1},            // negative length
        {0, 32767},         // longer than the file
        {5, 3},             // one byte past the end
        {5, 2},             // the last two bytes: fine
        {7, 0},             // empty text at the very end: fine
        {-1, 1},            // negative, though its text would start in the file
    }));
    LanguageTable table;
    EXPECT_EQ(LoadLanguage(Path("L"), table, 8), 2);
    for (int n : {1, 2, 3, 4, 5, 7, 8}) EXPECT_EQ(table[n], "") << n;
    EXPECT_EQ(table[6], "No");
}

TEST_F(Load, CountIsClampedAndLaterTextsUntouched) {
    Write("L.cpl", YesEmptyNo);
    Write("L.idx", Records({{0, 3}, {4, 0}, {5, 2}}));
    LanguageTable table;
    table[3] = "kept";
    EXPECT_EQ(LoadLanguage(Path("L"), table, 2), 2);
    EXPECT_EQ(table[3], "kept");
    EXPECT_EQ(LoadLanguage(Path("L"), table, -5), 0);
    EXPECT_EQ(table[1], "Yes");
    EXPECT_EQ(LoadLanguage(Path("L"), table, 1000), 3);
}

TEST_F(Load, NameIsLookedUpBlindToCase) {
    Write("english.CPL", YesEmptyNo);
    Write("english.IDX", Records({{0, 3}}));
    LanguageTable table;
    EXPECT_EQ(LoadLanguage(Path("ENGLISH"), table, 1), 1);
    EXPECT_EQ(table[1], "Yes");
}

}  // namespace
