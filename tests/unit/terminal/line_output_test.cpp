#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/serial.h"
#include "terminal/line_output.h"
#include "tests/fakes/writes_kept_line.h"

namespace {

const std::string E = "\x1b";
const std::string Echo = E + "[11;10f" + E + "[1;37;44me" + E + "[0m";

class LineOutput : public ::testing::Test {
protected:
    std::vector<std::string> writes;
    void SetUp() override { SerialUse(std::make_unique<WritesKeptLine>(&writes)); }
    void TearDown() override {
        LineOutputEnd();
        SerialUse(MakeNoLine());
    }
};

TEST_F(LineOutput, AScreenLeavesInOneWriteAtTheWait) {
    LineOutputBegin({.trim = false});
    std::string sent;
    for (int row = 1; row <= 23; ++row) {
        const std::string text = E + "[" + std::to_string(row) + ";1f" + E + "[1;33;44mline" + E + "[0m";
        LineOutputSend(text);
        sent += text;
    }
    EXPECT_TRUE(writes.empty());
    LineOutputFlush();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], sent);  // every byte, as written
    LineOutputFlush();
    EXPECT_EQ(writes.size(), 1u);  // nothing held: nothing sent
}

TEST_F(LineOutput, AFullBufferLeavesWithoutWaitingForTheWait) {
    LineOutputBegin({.trim = false});
    const std::string block(1000, 'x');
    for (int i = 0; i < 40; ++i) LineOutputSend(block);
    EXPECT_GE(writes.size(), 2u);
    EXPECT_LE(writes.size(), 3u);
    LineOutputEnd();
    size_t total = 0;
    for (const std::string& w : writes) total += w.size();
    EXPECT_EQ(total, 40000u);
}

TEST_F(LineOutput, TrimmedAndOutsideASessionAndAfterTheEnd) {
    LineOutputSend(Echo);  // before the session's line is set up: as it comes
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], Echo);

    LineOutputBegin({.trim = true});
    LineOutputSend(E + "[0m" + Echo);  // the host's colours are not known until a reset
    LineOutputFlush();
    LineOutputSend(E + "[11;11f" + E + "[1;37;44ma" + E + "[0m");
    LineOutputFlush();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[2], "a");
    LineOutputEnd();  // the reset the stream ended in
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[3], E + "[0m");
    LineOutputSend("ATH1\r\n");
    EXPECT_EQ(writes.back(), "ATH1\r\n");
}

// A screen drawn while the terminal answers its query: nothing of it leaves
// before it is kept, however big; kept, it goes with what follows; dropped (or at the end), none of it ever leaves, and the output is
// held as before.
TEST_F(LineOutput, AProvisionalScreenLeavesOnlyWhenKept) {
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "kept" : "dropped");
        writes.clear();
        LineOutputBegin({.trim = false});
        LineOutputProvisional({.trim = true});
        for (int i = 0; i < 40; ++i) LineOutputSend(std::string(1000, 'x'));
        LineOutputSend(E + "[0m" + Echo);
        LineOutputFlush();
        EXPECT_TRUE(writes.empty());
        if (kept) LineOutputKeep();
        else LineOutputDrop();
        LineOutputSend(E + "[11;11f" + E + "[1;37;44ma" + E + "[0m");
        LineOutputFlush();
        std::string sent;
        for (const std::string& w : writes) sent += w;
        if (kept) {
            EXPECT_GT(sent.size(), 40000u);
            EXPECT_EQ(sent.substr(sent.size() - 2), "ea");  // trimmed to the change
        } else {
            ASSERT_EQ(writes.size(), 1u);
            EXPECT_EQ(writes[0], E + "[11;11f" + E + "[1;37;44ma" + E + "[0m");  // literal again
        }
    }
    writes.clear();
    LineOutputBegin({.trim = false});
    LineOutputProvisional({.trim = true});
    LineOutputSend(Echo);
    LineOutputEnd();
    EXPECT_TRUE(writes.empty());  // a provisional screen at the end never leaves
}

TEST(LiteralOutput, TheSettingTakesTheUsualYes) {
    for (const char* yes : {"1", "y", "Yes", "ON", "true"}) {
        setenv("NORVX_LITERAL_OUTPUT", yes, 1);
        EXPECT_TRUE(LiteralOutputWanted()) << yes;
    }
    for (const char* no : {"0", "no", ""}) {
        setenv("NORVX_LITERAL_OUTPUT", no, 1);
        EXPECT_FALSE(LiteralOutputWanted()) << no;
    }
    unsetenv("NORVX_LITERAL_OUTPUT");
    EXPECT_FALSE(LiteralOutputWanted());
}

}  // namespace
