// NORVX.CFG's items: a comma list over lines, the level and the style.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "reminders/list_items.h"
#include "reminders/settings.h"

namespace {

std::vector<std::string> Items(const std::vector<std::string>& lines) {
    std::vector<std::string> items;
    size_t line = 0, column = 0;
    std::string item;
    while (NextListItem(lines, line, column, item)) items.push_back(item);
    return items;
}

}  // namespace

// The cases separate a missing item from an empty one. A comma at a line's end yields nothing by
// itself, so {"A,", "B"} is two items, while "A,,B" and an empty line each yield an empty item.
TEST(ListItems, CommasQuotesBlanksAndLineEnds) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> items;
    } cases[] = {
        {{"  ENGLISH"}, {"ENGLISH"}},
        {{"A,B", "C"}, {"A", "B", "C"}},
        {{"A,", "B"}, {"A", "B"}},          // a comma at the line's end leads on
        {{"A, ", "B"}, {"A", "B"}},
        {{"\"a, b\",C"}, {"a, b", "C"}},     // quoted items hold commas
        {{"\"open"}, {"open"}},              // an unclosed quote runs to the end
        {{"\"\""}, {""}},
        {{"A,,B"}, {"A", "", "B"}},
        {{"", "B"}, {"", "B"}},              // an empty line is an empty item
        {{"word  "}, {"word"}},
    };
    // The first line labels a failure, so each case needs at least one line.
    for (const Case& c : cases) EXPECT_EQ(Items(c.lines), c.items) << c.lines[0];
}

TEST(ReminderSettingsItems, OnePerLineOrRunningOverLines) {
    ReminderSettingsRecord s;
    // Blanks around the number are dropped, y and N are taken in either case, and a seventh item
    // is passed over without a fault. The date style is stored as written, here in lower case.
    ASSERT_EQ(ParseReminderSettings({"MAIN BASE", "ENGLISH", "u", " -5 ", "y", "N", "ignored"}, s),
              SettingsFault::None);
    EXPECT_EQ(s.MessageBase, "MAIN BASE");
    EXPECT_EQ(s.LanguageName, "ENGLISH");
    EXPECT_EQ(s.DateStyle, "u");
    EXPECT_EQ(s.SysopLevel, -5);
    EXPECT_TRUE(s.LogActivity);
    EXPECT_FALSE(s.ShowGoodUser);

    // The record is reused, so ShowGoodUser has to change from false to true. The comma after Y
    // leads on to the next line, which makes the last Y the sixth item rather than the seventh.
    ASSERT_EQ(ParseReminderSettings({"\"\",C:\\NORVX\\GERMAN,E", "2147483647,Y,", "Y"}, s),
              SettingsFault::None);
    EXPECT_EQ(s.MessageBase, "");
    EXPECT_EQ(s.LanguageName, "C:\\NORVX\\GERMAN");
    EXPECT_EQ(s.SysopLevel, 2147483647);
    EXPECT_TRUE(s.ShowGoodUser);
}

// One record goes through every refused parse. MessageBase would become "B" if items were stored
// before all of them had been checked.
TEST(ReminderSettingsItems, FaultsLeaveTheSettingsAlone) {
    ReminderSettingsRecord s;
    s.MessageBase = "kept";
    EXPECT_EQ(ParseReminderSettings({"B", "ENGLISH", "U", "100", "Y"}, s),
              SettingsFault::TooFewItems);
    EXPECT_EQ(ParseReminderSettings({"B", "ENGLISH", "X", "100", "Y", "N"}, s),
              SettingsFault::BadDateStyle);
    EXPECT_EQ(ParseReminderSettings({"B", "ENGLISH", "", "100", "Y", "N"}, s),
              SettingsFault::BadDateStyle);
    // The level has to be one whole number within 32 bits: 2147483648 and -2147483649 are each one
    // step outside the range, and "1 2" is refused rather than cut at the blank.
    for (const char* level : {"", "abc", "100x", "2147483648", "-2147483649", "1 2"})
        EXPECT_EQ(ParseReminderSettings({"B", "ENGLISH", "U", level, "Y", "N"}, s),
                  SettingsFault::BadSysopLevel)
            << level;
    EXPECT_EQ(s.MessageBase, "kept");
    // The lowest value is still accepted, and the same record can be filled after a run of faults.
    EXPECT_EQ(ParseReminderSettings({"B", "ENGLISH", "U", "-2147483648", "Y", "N"}, s),
              SettingsFault::None);
    EXPECT_EQ(s.SysopLevel, INT32_MIN);
}

// The door needs all six items and values it can use; the poster needs five
// and leaves what it does not read as it was.
TEST(ReminderSettingsItems, EachCallerReadsItsOwnWay) {
    // Both the style "X" and the level "level" are unusable, so the fault returned shows which
    // item a caller checks. The door reports the level and not the style, and the poster reports
    // neither.
    const std::vector<std::string> fiveBad = {"B", "L", "X", "level", "Y"};
    const std::vector<std::string> sixBad = {"B", "L", "X", "level", "Y", "N"};
    const struct {
        const std::vector<std::string>* lines;
        SettingsReading reading;
        SettingsFault fault;
    } cases[] = {
        {&fiveBad, DoorSettingsReading, SettingsFault::TooFewItems},
        {&sixBad, DoorSettingsReading, SettingsFault::BadSysopLevel},
        {&fiveBad, PosterSettingsReading, SettingsFault::None},
        {&sixBad, PosterSettingsReading, SettingsFault::None},
    };
    for (const auto& c : cases) {
        ReminderSettingsRecord s;
        // 7 and true differ from what the lines could give, so a reading that stored either item
        // would show up below.
        s.SysopLevel = 7;
        s.ShowGoodUser = true;
        EXPECT_EQ(ParseReminderSettings(*c.lines, s, c.reading), c.fault);
        EXPECT_EQ(s.SysopLevel, 7);
        EXPECT_TRUE(s.ShowGoodUser) << "not read: kept";
        // A faulty reading leaves the fresh record's empty MessageBase and false LogActivity. A
        // good one stores "B" and the fifth item's Y.
        EXPECT_EQ(s.MessageBase, c.fault == SettingsFault::None ? "B" : "");
        EXPECT_EQ(s.LogActivity, c.fault == SettingsFault::None);
    }
}

// The whole text has to be the single letter, so "yes" does not count.
TEST(YesSetting, OnlyASingleY) {
    EXPECT_TRUE(IsYes("y"));
    EXPECT_TRUE(IsYes("Y"));
    EXPECT_FALSE(IsYes("yes"));
    EXPECT_FALSE(IsYes(""));
    EXPECT_FALSE(IsYes("N"));
}

TEST(SettingsFile, FrameworkLinesAreWholeLinesForThePoster) {
    const std::string path = testing::TempDir() + "norvx_settings_test.cfg";
    // A comma in the BBS name must not shift the door's items.
    std::ofstream(path, std::ios::binary)
        << "C:\\BBS\\DOOR.SYS\r\nSpringfield, IL BBS\r\nPat\r\nSysop\r\nBASE\r\nFRENCH\r\nE\r\n"
           "10\r\nY\r\nN\r\n";
    // This record serves every read below, so each block uses values that differ from the last
    // where it checks for a change.
    ReminderSettingsRecord s;
    const SettingsFileResult read = ReadSettingsFile(path, s);
    EXPECT_EQ(read.Fault, SettingsFault::None);
    EXPECT_TRUE(read.File);
    EXPECT_EQ(s.MessageBase, "BASE");
    EXPECT_EQ(s.LanguageName, "FRENCH");

    std::ofstream(path, std::ios::binary)
        << "GTUSER.BBS\r\nBBS\r\nPat\r\nSysop\r\n2\r\n3\r\nBASE\r\nFRENCH\r\nE\r\n10\r\nY\r\nN\r\n";
    EXPECT_EQ(ReadSettingsFile(path, s).Fault, SettingsFault::None);
    EXPECT_EQ(s.MessageBase, "BASE");

    // The poster reads as far as LogActivity and checks nothing it does not use.
    std::ofstream(path, std::ios::binary)
        << "DOOR.SYS\r\nBBS\r\nPat\r\nSysop\r\nBASE,GERMAN,X,level,y\r\n";
    EXPECT_EQ(ReadSettingsFile(path, s).Fault, SettingsFault::None);
    EXPECT_EQ(s.LanguageName, "GERMAN");
    EXPECT_TRUE(s.LogActivity);
    // Line ends as the door takes them: CR alone, CR CR LF.
    std::ofstream(path, std::ios::binary) << "DOOR.SYS\rBBS\rPat\r\r\nSysop\r\r\nB\rL\rU\r\r\n1\rY\r\r\n";
    // CR CR LF has to count as one line end. Taken as two, it would put an empty line after Pat,
    // the items would begin at Sysop, and LanguageName would come out empty instead of "L".
    EXPECT_EQ(ReadSettingsFile(path, s).Fault, SettingsFault::None);
    EXPECT_EQ(s.LanguageName, "L");
    EXPECT_TRUE(s.LogActivity);
    std::ofstream(path, std::ios::binary) << "DOOR.SYS\r\nBBS\r\nPat\r\nSysop\r\nB\r\nL\r\nU\r\n1\r\n";
    // Four items are one short of the five the poster needs.
    EXPECT_EQ(ReadSettingsFile(path, s).Fault, SettingsFault::TooFewItems);
    std::remove(path.c_str());

    // The file was removed just above. Failing to open it is reported through File's error and not
    // as a settings fault, so a caller has to look at both.
    const SettingsFileResult missing = ReadSettingsFile(path, s);
    EXPECT_EQ(missing.Fault, SettingsFault::None);
    EXPECT_EQ(missing.File.error, ENOENT);
    EXPECT_EQ(ReadSettingsFile(testing::TempDir(), s).File.error, EISDIR);
}

// ListItemOf gives just the first item: text after a comma or after the closing quote is dropped,
// and an empty line gives an empty item.
TEST(ListItems, FirstItemOfALine) {
    EXPECT_EQ(ListItemOf("  03-05-2026"), "03-05-2026");
    EXPECT_EQ(ListItemOf("03-05,2026"), "03-05");
    EXPECT_EQ(ListItemOf("\"03,05\"x"), "03,05");
    EXPECT_EQ(ListItemOf(""), "");
}
