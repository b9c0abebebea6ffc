/*
 * Covers reading a whole source into entries and saving it back. ReadSource passes over comments,
 * numbers entries by their position and reports a refused one by that number. A save walks the
 * original lines again, keeps the comments and puts the entries in place of the entry lines, so
 * the entries must come from the same source and in the same order. Tests with real files also
 * check what a save leaves in the directory and which mode the saved file has.
 */
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "language/lng_source.h"
#include "langedit/source_save.h"
#include "language_fixture.h"

namespace {

using Source = ScratchDir;

// The prefixes 5, 5 and 1 have no influence: entries come out in file order. CRLF, a lone LF and
// the end of the file all finish a line.
TEST_F(Source, CommentsAreNotCountedAndPrefixesNotChecked) {
    Write("T.lng",
          "; header\r\n;\r\n"
          "5---: \"first\",10\r\n"
          "; between\r\n"
          "5---: \"second\",10\n"     // same prefix twice, a lone LF
          "1---: \"third\",10");      // no line end at all
    std::vector<EntryRecord> entries;
    ASSERT_EQ(ReadSource(Path("T.lng"), entries).Status, SourceStatus::Ok);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(EntryText(entries[0]), "first");
    EXPECT_EQ(EntryText(entries[1]), "second");
    EXPECT_EQ(EntryText(entries[2]), "third");
}

TEST_F(Source, RefusedEntriesAreNamedByEntryNumber) {
    struct Case {
        const char* Fifth;
        SourceStatus Status;
    };
    // The maximum is compared with the full text, so "five " counts as 5 characters against 4.
    const Case cases[] = {
        {"5---: \"six ch\",5", SourceStatus::TextTooLong},
        {"5---: \"five \",4", SourceStatus::TextTooLong},   // trailing spaces count
        {"5---: \"x\",128", SourceStatus::BadMaxLength},
        {"5---: \"x\",ten", SourceStatus::BadMaxLength},
        {"5---: \"x\" 5", SourceStatus::NoClosingPair},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fifth);
        const std::string source = std::string(
            "; comments before and between entries\r\n;\r\n"
            "1---: \"ok\",2\r\n;\r\n2---: \"ok\",2\r\n3---: \"ok\",2\r\n"
            "; more\r\n4---: \"ok\",2\r\n") + c.Fifth + "\r\n6---: \"ok\",2\r\n";
        Write("T.lng", source);
        std::vector<EntryRecord> entries;
        const SourceResult result = ReadSource(Path("T.lng"), entries);
        EXPECT_EQ(result.Status, c.Status);
        EXPECT_EQ(result.EntryNumber, 5);
        EXPECT_NE(DescribeSourceResult("T.lng", result).find("entry 5"), std::string::npos);
    }
}

// The limit is inclusive, and a maximum of 0 is valid for an empty text.
TEST_F(Source, TextExactlyAtItsMaximumIsAccepted) {
    Write("T.lng", "1---: \"12345\",5\r\n2---: \"\",0\r\n");
    std::vector<EntryRecord> entries;
    EXPECT_EQ(ReadSource(Path("T.lng"), entries).Status, SourceStatus::Ok);
    EXPECT_EQ(entries.size(), 2u);
}

TEST_F(Source, MissingSourceCannotBeOpened) {
    std::vector<EntryRecord> entries;
    const SourceResult result = ReadSource(Path("NONE.lng"), entries);
    EXPECT_EQ(result.Status, SourceStatus::CannotOpen);
    EXPECT_EQ(DescribeSourceResult("NONE.lng", result), "Unable to open file \"NONE.lng\"");
}

// The empty line is kept like a comment and takes no number, so the two entries marked 9 become 1
// and 2.
TEST_F(Source, SaveKeepsCommentsInPlaceAndRenumbers) {
    Write("T.lng",
          "; head\r\n"
          "9---: \"one\",10\r\n"
          "; middle\r\n\r\n"
          "9---: \"two \",10\r\n"
          "; tail\r\n");
    std::vector<EntryRecord> entries;
    ASSERT_EQ(ReadSource(Path("T.lng"), entries).Status, SourceStatus::Ok);
    // This entry's TrailingSpaces is still 0 from "one", so the padding is dropped, while "two "
    // keeps its single blank.
    SetEntryText(entries[0], "uno       ");   // padded by the editor
    ASSERT_TRUE(RewriteSource(Path("T.lng"), entries));
    EXPECT_EQ(Read("T.lng"),
              "; head\r\n"
              "1---: \"uno\",10\r\n"
              "; middle\r\n\r\n"
              "2---: \"two \",10\r\n"
              "; tail\r\n");
    // No temporary is left behind.
    auto entry = std::filesystem::directory_iterator(Dir);
    // The iterator may be dereferenced only when it is not at the end; the increment below then
    // proves that T.lng is the only file.
    ASSERT_NE(entry, std::filesystem::directory_iterator());
    EXPECT_EQ(entry->path().filename(), "T.lng");
    EXPECT_EQ(++entry, std::filesystem::directory_iterator());
}

// The temporary is a fresh file of the save's own: never another language
// whose name matches it blind to case, never a link's target, never a
// sysop's file named as a temporary might be.
TEST_F(Source, SaveTouchesNoOtherFile) {
    const std::string other = "1---: \"other language\",20\r\n";
    Write("NEW.LNG", other);
    Write("T.lng.new", "the sysop's own");
    Write("victim", "precious");
    std::filesystem::create_symlink(Path("victim"), Path("T.lng.parlex-link"));
    Write("T.lng", "1---: \"one\",10\r\n");
    std::vector<EntryRecord> entries;
    ASSERT_EQ(ReadSource(Path("T.lng"), entries).Status, SourceStatus::Ok);
    SetEntryText(entries[0], "uno");
    ASSERT_TRUE(RewriteSource(Path("T.lng"), entries));
    EXPECT_EQ(Read("T.lng"), "1---: \"uno\",10\r\n");
    EXPECT_EQ(Read("NEW.LNG"), other);
    // Writing through the link would change victim, and replacing the link would fail the
    // is_symlink check, so both are tested.
    EXPECT_EQ(Read("victim"), "precious");
    EXPECT_EQ(Read("T.lng.new"), "the sysop's own");
    EXPECT_TRUE(std::filesystem::is_symlink(Path("T.lng.parlex-link")));
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(Dir))
        names.push_back(file.path().filename());
    // A directory is listed in no fixed order, so the names are sorted before the comparison. The
    // exact list also shows that no temporary remains.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"NEW.LNG", "T.lng", "T.lng.new",
                                               "T.lng.parlex-link", "victim"}));
}

TEST_F(Source, SavedSourceKeepsItsMode) {
    Write("T.lng", "1---: \"one\",10\r\n");
    ASSERT_EQ(chmod(Path("T.lng").c_str(), 0664), 0);
    // With this umask a newly created file asking for 0664 would get 0644, so the test passes only
    // if the save sets the mode explicitly.
    const mode_t umaskBefore = umask(022);
    std::vector<EntryRecord> entries;
    ASSERT_EQ(ReadSource(Path("T.lng"), entries).Status, SourceStatus::Ok);
    const FileResult saved = RewriteSource(Path("T.lng"), entries);
    // The umask belongs to the whole process, and the ASSERT that follows can leave the test, so
    // it is put back first.
    umask(umaskBefore);
    ASSERT_TRUE(saved) << saved.error;
    struct stat st {};
    ASSERT_EQ(stat(Path("T.lng").c_str(), &st), 0);
    // The mask drops the file type but keeps the set-id and sticky bits in the comparison.
    EXPECT_EQ(st.st_mode & 07777, 0664u);
}

TEST_F(Source, CommentsLongerThan255SurviveASave) {
    // The comment is 301 characters long. ReadEntryLine cuts an entry line at 255, but a save must
    // copy comment lines whole.
    const std::string comment = ";" + std::string(300, 'c');
    const std::vector<std::string> lines = {comment, "1---: \"a\",1"};
    // One record for the one entry line; the comment has none.
    std::vector<EntryRecord> entries(1);
    ASSERT_EQ(ReadEntryLine(lines[1], entries[0]), EntryLineStatus::Ok);
    EXPECT_EQ(RewrittenSource(lines, entries), comment + "\r\n1---: \"a\",1\r\n");
}

}  // namespace
