/*
 * Checks how a reminder becomes a JAM message: its lines joined with carriage returns, and a
 * header whose dates, zone, privacy and character set come from ReminderHeader.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "msgform/jam_reader.h"
#include "msgform/reminder_message.h"

namespace {

TEST(ReminderMessage, LettersLinesEndInCarriageReturns) {
    EXPECT_EQ(JamText({"NORVEX", "", "* NORVEX *"}), "NORVEX\r\r* NORVEX *\r");
    EXPECT_EQ(JamText({}), "");
}

TEST(ReminderMessage, TimesAreLocalWithTheirZone) {
    const char* old = std::getenv("TZ");
    // A copy, since the later setenv may overwrite what getenv returned.
    std::string saved = old ? old : "";
    setenv("TZ", "EST5", 1);
    tzset();
    JamMessageHeader h = ReminderHeader("Pat", false, 1700000000);
    // EST5 lies five hours west of UTC, so 1700000000 is stored as 1699982000, and the zone
    // subfield carries the offset.
    EXPECT_EQ(h.dateWritten, 1700000000u - 5 * 3600);
    EXPECT_EQ(h.dateProcessed, h.dateWritten);
    EXPECT_EQ(h.dateReceived, 0u);
    EXPECT_EQ(JamSubfieldText(h, kJamTimeZone), "-0500");
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(ReminderMessage, PrivateOnlyWhenAsked) {
    EXPECT_TRUE(ReminderHeader("Pat", true, 0).attribute & kJamMsgPrivate);
    EXPECT_FALSE(ReminderHeader("ALL", false, 0).attribute & kJamMsgPrivate);
    EXPECT_EQ(JamSubfieldText(ReminderHeader("ALL", false, 0), kJamKludge), "CHRS: CP437 2");
}

}  // namespace
