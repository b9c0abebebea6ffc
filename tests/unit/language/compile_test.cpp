/*
 * Checks the way from entry records to a compiled pair and back: entries are built in memory or
 * read from a source, compiled into text bytes plus an index, and then compared byte for byte or
 * loaded into a table. Two helpers build the input records and the expected index, so a test
 * states little more than texts, offsets and lengths. The fixture tests do the same through real
 * files in a scratch directory. The work file test needs CreateWorkFile before its first write,
 * because the later calls name no path.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "language/compiled.h"
#include "language/language.h"
#include "language/lng_source.h"
#include "langedit/work_file.h"
#include "language_fixture.h"

namespace {

// TrailingSpaces is counted from the text, so "Name:  " gives 2. The maximum must fit an int8_t,
// which ends at 127.
EntryRecord Entry(const std::string& text, int maxLength) {
    EntryRecord entry{};
    SetEntryText(entry, text);
    entry.MaxLength = static_cast<int8_t>(maxLength);
    entry.TrailingSpaces = static_cast<uint8_t>(CountTrailingSpaces(text));
    return entry;
}

// These bytes come from the real encoder, so they cannot show a wrong byte order;
// IndexRecordIsLittleEndian pins that with literal bytes.
std::string IdxBytes(std::initializer_list<IndexRecord> records) {
    std::string bytes;
    for (const IndexRecord& record : records) {
        char raw[IndexRecordSize];
        EncodeIndexRecord(record, raw);
        bytes.append(raw, IndexRecordSize);
    }
    return bytes;
}

TEST(Compile, WorkedExampleYesEmptyNo) {
    std::string cpl, idx;
    CompileEntries({Entry("Yes", 3), Entry("", 0), Entry("No", 2)}, cpl, idx);
    // The explicit length of 8 keeps the zero byte inside the literal: 1+3 for "Yes", 1 for the
    // empty text, 1+2 for "No".
    EXPECT_EQ(cpl, std::string("\x03Yes\x00\x02No", 8));
    // An offset points at a text's length byte: 0, then 0+1+3 = 4, then 4+1+0 = 5.
    EXPECT_EQ(idx, IdxBytes({{0, 3}, {4, 0}, {5, 2}}));
}

TEST(Compile, TrailingSpacesAreLeftOut) {
    std::string cpl, idx;
    // Typed trailing spaces, editor padding, and a text of spaces only.
    CompileEntries({Entry("Name:  ", 10), Entry("Hi        ", 10), Entry("   ", 5)},
                   cpl, idx);
    EXPECT_EQ(cpl, std::string("\x05Name:\x02Hi\x00", 10));
    EXPECT_EQ(idx, IdxBytes({{0, 5}, {6, 2}, {9, 0}}));
}

TEST(Compile, IndexRecordIsLittleEndian) {
    char raw[IndexRecordSize];
    EncodeIndexRecord({0x01020304, 0x0506}, raw);
    EXPECT_EQ(std::string(raw, 6), "\x04\x03\x02\x01\x06\x05");
    // Both fields are signed, so six 0xff bytes give -1 twice.
    const IndexRecord back = DecodeIndexRecord("\xff\xff\xff\xff\xff\xff");
    EXPECT_EQ(back.Offset, -1);
    EXPECT_EQ(back.Length, -1);
}

TEST(Compile, OutputNamesReplaceTheExtension) {
    EXPECT_EQ(CompiledFileName("FRENCH.lng", ".cpl"), "FRENCH.cpl");
    EXPECT_EQ(CompiledFileName("LANG\\FRENCH.LNG", ".idx"), "LANG\\FRENCH.idx");
    // The dot belongs to the directory, so nothing is replaced and the extension is appended.
    EXPECT_EQ(CompiledFileName("my.dir/FRENCH", ".cpl"), "my.dir/FRENCH.cpl");
    EXPECT_EQ(CompiledFileName("FRENCH.", ".cpl"), "FRENCH.cpl");
}

using CompileFiles = ScratchDir;

TEST_F(CompileFiles, MoreThan63EntriesCompileAllAndLoadTheFirst63) {
    std::string source = "; seventy entries\r\n";
    for (int n = 1; n <= 70; ++n)
        source += std::to_string(n) + "---: \"Text " + std::to_string(n) + "\",20\r\n";
    Write("MANY.lng", source);

    std::vector<EntryRecord> entries;
    ASSERT_EQ(ReadSource(Path("MANY.lng"), entries).Status, SourceStatus::Ok);
    ASSERT_EQ(entries.size(), 70u);
    ASSERT_TRUE(WriteCompiledLanguage(entries, Path("MANY")));
    EXPECT_EQ(Read("MANY.idx").size(), 70u * IndexRecordSize);

    LanguageTable table;
    EXPECT_EQ(LoadLanguage(Path("MANY"), table, 63), 63);
    EXPECT_EQ(table[1], "Text 1");
    EXPECT_EQ(table[63], "Text 63");
    table[61] = "kept";
    EXPECT_EQ(LoadLanguage(Path("MANY"), table, 60), 60);   // the poster's count
    EXPECT_EQ(table[61], "kept");
}

TEST_F(CompileFiles, WorkFileRoundTrip) {
    const std::vector<EntryRecord> entries = {Entry("Yes", 3), Entry("", 0),
                                              Entry("Name:  ", 10)};
    ASSERT_TRUE(CreateWorkFile(Path(WorkFileName)));
    ASSERT_TRUE(WriteWorkFile(entries));
    EXPECT_EQ(Read(WorkFileName).size(), 3u * EntryRecordSize);

    std::vector<EntryRecord> back;
    ASSERT_TRUE(ReadWorkFile(back));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(EntryText(back[2]), "Name:  ");
    EXPECT_EQ(back[2].MaxLength, 10);
    EXPECT_EQ(back[2].TrailingSpaces, 2);

    // 300 bytes end inside a record, and the read must fail instead of returning the whole records
    // before the cut.
    Write(WorkFileName, Read(WorkFileName).substr(0, 300));   // a torn record
    EXPECT_FALSE(ReadWorkFile(back));
    RemoveWorkFile();
}

TEST_F(CompileFiles, APairThatCannotBeWrittenWholeLeavesTheOldPair) {
    ASSERT_TRUE(WriteCompiledLanguage({Entry("Old", 3)}, Path("LANG")));
    const std::string oldCpl = Read("LANG.cpl"), oldIdx = Read("LANG.idx");
    // The index's temporary cannot be created, after the text file's was.
    std::filesystem::create_directory(Path("LANG.idx.new"));

    // Neither final file may be replaced until both temporaries are written; otherwise new texts
    // would sit beside old offsets.
    EXPECT_FALSE(WriteCompiledLanguage({Entry("New text", 8)}, Path("LANG")));
    EXPECT_EQ(Read("LANG.cpl"), oldCpl);
    EXPECT_EQ(Read("LANG.idx"), oldIdx);
    EXPECT_FALSE(std::filesystem::exists(Path("LANG.cpl.new")));
}

}  // namespace
