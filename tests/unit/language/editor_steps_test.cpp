/*
 * Runs the language editor's steps in the order of a session: a source is loaded into the work
 * file, its entries are changed there, the work file is compiled, and the source is rewritten as a
 * separate step. The work file is the state these steps share, so a load must succeed before it is
 * read or compiled. The remaining tests cover loads that must be refused.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "language/language.h"
#include "langedit/compile_step.h"
#include "langedit/load_source.h"
#include "langedit/source_save.h"
#include "langedit/work_file.h"
#include "language_fixture.h"

namespace {

class EditorSteps : public ScratchDir {
protected:
    // The work file is released while its directory still exists, and also after a failed ASSERT
    // in the test body.
    void TearDown() override {
        RemoveWorkFile();
        ScratchDir::TearDown();
    }
};

const char Source[] = "; test\r\n1---: \"Yes\",10\r\n2---: \"Name:  \",10\r\n";

TEST_F(EditorSteps, CompileUsesTheEditedWorkFileEvenWhenTheSaveIsDeclined) {
    Write("T.lng", Source);
    ASSERT_EQ(LoadSourceToWorkFile(Path("T.lng"), Path(WorkFileName)).Status,
              SourceStatus::Ok);

    std::vector<EntryRecord> entries;
    ASSERT_TRUE(ReadWorkFile(entries));
    // TrailingSpaces stays 0 from "Yes", so the seven padding blanks reach neither the compiled
    // text nor the rewritten line.
    SetEntryText(entries[0], "Oui       ");   // edited, padded to its maximum
    ASSERT_TRUE(WriteWorkFile(entries));

    ASSERT_TRUE(CompileWorkFile(Path("T.lng")));
    EXPECT_EQ(Read("T.lng"), Source);
    EXPECT_EQ(Read("T.cpl"), std::string("\x03Oui\x05Name:", 10));

    LanguageTable table;
    EXPECT_EQ(LoadLanguage(Path("T"), table, 2), 2);
    EXPECT_EQ(table[1], "Oui");
    EXPECT_EQ(table[2], "Name:");

    ASSERT_TRUE(RewriteSource(Path("T.lng"), entries));
    EXPECT_EQ(Read("T.lng"), "; test\r\n1---: \"Oui\",10\r\n2---: \"Name:  \",10\r\n");
}

TEST_F(EditorSteps, RefusedSourceLeavesNoWorkFile) {
    Write(WorkFileName, "left over");
    Write("T.lng", "1---: \"far too long\",3\r\n");
    const SourceResult result = LoadSourceToWorkFile(Path("T.lng"), Path(WorkFileName));
    EXPECT_EQ(result.Status, SourceStatus::TextTooLong);
    EXPECT_EQ(result.EntryNumber, 1);
    EXPECT_FALSE(std::filesystem::exists(Path(WorkFileName)));
    EXPECT_FALSE(std::filesystem::exists(Path("T.cpl")));
}

TEST_F(EditorSteps, WorkFileOfARunningSessionIsLeftAlone) {
    Write(WorkFileName, "the other session's");
    const int other = open(Path(WorkFileName).c_str(), O_RDWR);
    // A flock lock belongs to the open file description, so this second open conflicts even within
    // one process.
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    // A bad source is tried too, since its cleanup must not delete the locked file.
    for (const char* source : {"1---: \"Yes\",10\r\n", "1---: \"far too long\",3\r\n"}) {
        Write("T.lng", source);
        EXPECT_EQ(LoadSourceToWorkFile(Path("T.lng"), Path(WorkFileName)).Status,
                  SourceStatus::WorkFileInUse);
        EXPECT_EQ(Read(WorkFileName), "the other session's");
    }
    close(other);
}

}  // namespace
