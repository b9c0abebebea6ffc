/*
 * Checks the reading of target lines: "BASE = kind:where" says where a message base goes, and
 * "tool.setting = value" tells where a host's programs and data lie. Parsing fills a
 * MsgformTargets, in which FindMessageTarget then looks up a base by name. A line that cannot be
 * used makes the parse fail with an error that begins with the line's number, counted from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgform/targets.h"

namespace {

MsgformTargets Parse(const std::vector<std::string>& lines) {
    MsgformTargets t;
    std::string error;
    // EXPECT and not ASSERT, because gtest's fatal assertions cannot stand in a function that
    // returns a value.
    EXPECT_TRUE(ParseMsgformTargets(lines, t, error)) << error;
    return t;
}

TEST(MsgformTargets, BasesAndHostSettingsAreRead) {
    MsgformTargets t = Parse({
        "; the bases",
        "  MAIN   =  enigma : local_general ",
        "My Old Base = jam:/var/msgs/OLD",
        "SYNC=Synchronet:General",
        "",
        "# the tools",
        "enigma.oputil = /opt/enigma-bbs/oputil.js",
        "ENIGMA.Node = /usr/local/bin/node",
        "synchronet.smbutil = /sbbs/exec/smbutil",
        "synchronet.data = /sbbs/data",
        "WWIV = wwiv:GENERAL",
        "wwiv.bbsdir = /srv/wwiv",
        "wwiv.wwivutil = /srv/wwiv/wwivutil",
    });
    MessageTarget main = FindMessageTarget(t, "main");  // names are DOS names: blind to case
    EXPECT_EQ(main.kind, TargetKind::Enigma);
    // Blanks around the name, the kind and the place are dropped; the case of the place is kept,
    // as in "General" below.
    EXPECT_EQ(main.where, "local_general");
    MessageTarget old = FindMessageTarget(t, "MY OLD BASE");
    EXPECT_EQ(old.kind, TargetKind::Jam);
    EXPECT_EQ(old.where, "/var/msgs/OLD");
    EXPECT_EQ(FindMessageTarget(t, "SYNC").kind, TargetKind::Synchronet);
    EXPECT_EQ(FindMessageTarget(t, "SYNC").where, "General");
    EXPECT_EQ(t.enigma.oputil, "/opt/enigma-bbs/oputil.js");
    EXPECT_EQ(t.enigma.node, "/usr/local/bin/node");
    // No line above sets the private area, so this is the default.
    EXPECT_EQ(t.enigma.privateArea, "private_mail");
    EXPECT_EQ(t.synchronet.smbutil, "/sbbs/exec/smbutil");
    EXPECT_EQ(t.synchronet.data, "/sbbs/data");
    EXPECT_EQ(FindMessageTarget(t, "wwiv").kind, TargetKind::Wwiv);
    EXPECT_EQ(FindMessageTarget(t, "wwiv").where, "GENERAL");
    EXPECT_EQ(t.wwiv.bbsdir, "/srv/wwiv");
    EXPECT_EQ(t.wwiv.wwivutil, "/srv/wwiv/wwivutil");
    EXPECT_EQ(t.wwiv.data, "");
}

TEST(MsgformTargets, ABaseWithoutALineIsTodaysJamBase) {
    MessageTarget none = FindMessageTarget(Parse({"MAIN = enigma:general"}), "LOCAL");
    EXPECT_EQ(none.kind, TargetKind::Jam);
    EXPECT_EQ(none.where, "");
    // A jam line may leave its place empty, with the same result as no line at all; enigma,
    // synchronet and wwiv lines may not.
    EXPECT_EQ(FindMessageTarget(Parse({"MAIN = jam:"}), "MAIN").where, "");
}

TEST(MsgformTargets, LinesItCannotUseAreRefusedWithTheirNumber) {
    const struct {
        std::vector<std::string> lines;
        const char* error;
    } cases[] = {
        {{"MAIN = enigma:general", "LOCAL enigma:x"}, "line 2: \"LOCAL enigma:x\" has no \"=\""},
        {{"MAIN = squish:/msgs/MAIN"}, "line 1: \"squish:/msgs/MAIN\" is no kind:where"},
        {{"MAIN = general"}, "line 1: \"general\" is no kind:where"},
        {{"MAIN = enigma:"}, "line 1: base MAIN names no area tag"},
        {{"MAIN = synchronet: "}, "line 1: base MAIN names no sub-board"},
        {{"MAIN = wwiv:"}, "line 1: base MAIN names no sub"},
        {{"MAIN = jam:", "main = enigma:x"}, "line 2: base main is given twice"},
        {{"enigma.opotil = /x"}, "line 1: unknown setting enigma.opotil"},
        {{" = jam:x"}, "line 1: no base name before \"=\""},
    };
    for (const auto& c : cases) {
        MsgformTargets t;
        std::string error;
        EXPECT_FALSE(ParseMsgformTargets(c.lines, t, error)) << c.lines.back();
        // Only the start is compared, so a message may go on to say more than the case lists.
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error);
    }
}

}  // namespace
