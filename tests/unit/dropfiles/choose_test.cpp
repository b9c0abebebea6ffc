/*
 * Checks how the path of a drop file selects the reader for its format, and how the DOOR.SYS path
 * beside a USERINFO.DAT is built. Both work on the text of the path, so the files named here need
 * not exist. The end of the path decides, with either kind of slash or none.
 */
#include <gtest/gtest.h>

#include <string>

#include "dropfiles/getsys.h"

namespace {

struct Case {
    std::string path;
    DropFileChoiceKind what;
    std::string name;
    bool hasReader;
};

TEST(ReaderTable, FirstMatchInTableOrder) {
    using K = DropFileChoiceKind;
    const Case cases[] = {
        {"C:\\PCB\\PCBOARD.SYS", K::Reader, "PCBOARD.SYS", true},
        {"C:\\PCB\\USERS.SYS", K::Reader, "USERS.SYS", true},
        {"C:\\BBS\\NODE1\\DOOR.SYS", K::Reader, "DOOR.SYS", true},
        {"DOOR.SYS", K::Reader, "DOOR.SYS", true},
        {"/SRV/BBS/NODE2/DOOR.SYS", K::Reader, "DOOR.SYS", true},
        // A directory named like another format does not count: the end does.
        {"C:\\DORINFO1\\DOOR.SYS", K::Reader, "DOOR.SYS", true},
        {"C:\\WC\\CALLINFO.BBS", K::Reader, "CALLINFO.BBS", true},
        {"C:\\RA\\DORINFO1.DEF", K::Reader, "DORINFOx.DEF", true},
        {"C:\\RA\\DORINFO.DEF", K::Reader, "DORINFOx.DEF", true},
        {"DORINFOA.DEF", K::Reader, "DORINFOx.DEF", true},
        {"C:\\SF\\SFDOORS.DAT", K::Reader, "SFDOORS.DAT", true},
        {"C:\\BBS\\USERINFO.DAT", K::Reader, "USERINFO.DAT", true},
        {"C:\\GT\\GTUSER.BBS", K::GtUser, "GTUSER.BBS", true},
        {"C:\\TRI\\TRIBBS.SYS", K::Reader, "TRIBBS.SYS", true},
        {"C:\\BBS\\EXITINFO.BBS", K::Unknown, "", false},
        {"", K::Unknown, "", false},
        {"DOOR.SY", K::Unknown, "", false},
        // DORINFO must sit in the last 12 characters.
        {"C:\\DORINFO1\\X.BAT", K::Unknown, "", false},
    };
    for (const Case& c : cases) {
        const DropFileChoice choice = ChooseDropFileReader(c.path);
        EXPECT_EQ(choice.what, c.what) << c.path;
        // The name is that of the format, not of the file: DORINFO1.DEF and DORINFOA.DEF both
        // report DORINFOx.DEF. An unknown path gives an empty name and a null reader, so callers
        // must look at the kind before they call the reader.
        EXPECT_EQ(std::string(choice.name), c.name) << c.path;
        EXPECT_EQ(choice.reader != nullptr, c.hasReader) << c.path;
    }
    EXPECT_EQ(ChooseDropFileReader("DOOR.SYS").reader, &ReadDoorSys);
}

// Only the last part of the path is replaced. The directory and its style of slash stay, and a
// bare file name gives a bare DOOR.SYS.
TEST(ReaderTable, DoorSysBesideUserInfo) {
    EXPECT_EQ(DoorSysBesideUserInfo("C:\\BBS\\USERINFO.DAT"), "C:\\BBS\\DOOR.SYS");
    EXPECT_EQ(DoorSysBesideUserInfo("/SRV/N1/USERINFO.DAT"), "/SRV/N1/DOOR.SYS");
    EXPECT_EQ(DoorSysBesideUserInfo("USERINFO.DAT"), "DOOR.SYS");
}

}  // namespace
