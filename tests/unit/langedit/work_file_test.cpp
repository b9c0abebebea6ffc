#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../language/language_fixture.h"
#include "langedit/work_file.h"

namespace {

using WorkFile = ScratchDir;

EntryRecord Entry(const std::string& text, int maxLength) {
    EntryRecord entry{};
    SetEntryText(entry, text);
    entry.MaxLength = static_cast<int8_t>(maxLength);
    return entry;
}

TEST_F(WorkFile, RecordsRewrittenInPlace) {
    std::vector<EntryRecord> entries;
    for (int i = 0; i < 20; ++i) entries.push_back(Entry("text " + std::to_string(i), 30));
    ASSERT_EQ(WriteWorkFile(Path("lng.ind"), entries), 0);
    EXPECT_EQ(CountWorkRecords(Path("lng.ind")), 20);

    ASSERT_EQ(WriteWorkRecords(Path("lng.ind"), 13, {Entry("thirteen", 30), Entry("", 30)}), 0);
    std::vector<EntryRecord> page;
    ASSERT_TRUE(ReadWorkRecords(Path("lng.ind"), 12, 13, page));
    ASSERT_EQ(page.size(), 8u);   // the end of the file comes first
    EXPECT_EQ(EntryText(page[0]), "text 12");
    EXPECT_EQ(EntryText(page[1]), "thirteen");
    EXPECT_EQ(EntryText(page[2]), "");
    EXPECT_EQ(EntryText(page[3]), "text 15");
    EXPECT_EQ(CountWorkRecords(Path("lng.ind")), 20);
}

TEST_F(WorkFile, MissingOrTornFile) {
    std::vector<EntryRecord> page;
    EXPECT_FALSE(ReadWorkRecords(Path("lng.ind"), 0, 13, page));
    EXPECT_EQ(CountWorkRecords(Path("lng.ind")), -1);
    EXPECT_NE(WriteWorkRecords(Path("lng.ind"), 0, {Entry("x", 5)}), 0);

    Write("lng.ind", std::string(258 + 100, 'x'));
    ASSERT_TRUE(ReadWorkRecords(Path("lng.ind"), 0, 13, page));
    EXPECT_EQ(page.size(), 1u);
    EXPECT_EQ(CountWorkRecords(Path("lng.ind")), 1);
}

}  // namespace
