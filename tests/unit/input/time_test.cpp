// The time accounts, the keyboard time-out text, the time checks that end a
// session, and the idle line's re-open.
#include "input_fixture.h"

namespace {

// Lets a test stand at the end of a silence of the given length without waiting for it.
int32_t SecondsAgo(int32_t seconds) { return SecondsOfDay() - seconds; }

}  // namespace

// Minutes in the door run from DoorStartMinute to now, with 1440 added across midnight. Minutes
// used are those plus the time from logon to the door's start, and minutes left are MinutesAtEntry
// less the time in the door less TimeAdjust, held between 0 and 32767.
TEST_F(InputTest, TimeAccountsAcrossMidnight) {
    struct Case {
        const char* name;
        int16_t doorStart, logon, atEntry, adjust, now;
        int16_t inDoor, used, left;
    };
    // In the 14 hours case the logon to door part is 1430 - 600 = 830 and the door part 10 - 1430
    // + 1440 = 20, so 850 are used. In the summer time case the clock is 25 minutes behind the
    // door's start: that counts as 0 in the door, not as 1415, and the 10 minutes before the door
    // remain as used.
    const Case cases[] = {
        {"same hour", 600, 590, 30, 0, 612, 12, 22, 18},
        {"23:50 -> 00:10", 1430, 1430, 30, 0, 10, 20, 20, 10},
        {"logged on before midnight, door after", 5, 1430, 30, 0, 10, 5, 20, 25},
        {"sysop gave 10 minutes", 600, 600, 30, -10, 605, 5, 5, 35},
        {"never below 0", 600, 600, 10, 0, 640, 40, 40, 0},
        {"taken time below 0", 600, 600, 10, 15, 600, 0, 0, 0},
        {"a host's unlimited time plus extra minutes", 600, 600, 32767, -5, 600, 0, 0, 32767},
        {"logged on 14 hours before the door, past midnight", 1430, 600, 30, 0, 10, 20, 850, 10},
        {"summer time ends: in at 02:30, the clock now 02:05", 150, 140, 30, 0, 125, 0, 10, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DoorState.DoorStartMinute = c.doorStart;
        SessionInfo.LogonMinute = c.logon;
        SessionInfo.MinutesAtEntry = c.atEntry;
        DoorState.TimeAdjust = c.adjust;
        UpdateTimeAccounts(c.now);
        EXPECT_EQ(SessionInfo.MinutesInDoor, c.inDoor);
        EXPECT_EQ(SessionInfo.MinutesUsed, c.used);
        EXPECT_EQ(SessionInfo.MinutesLeft, c.left);
    }
}

// A large drop means midnight: 16367 - 70000 + 86400 = 32767. A drop of an hour or less, such as
// 10790 to 7200, is a clock set back and counts as no time passed, or it would look like nearly a
// whole day of silence.
TEST_F(InputTest, SecondsBetweenTwoSecondsOfTheDay) {
    struct Case {
        const char* name;
        int32_t from, to, passed;
    };
    const Case cases[] = {
        {"same day", 36000, 36300, 300},
        {"none", 500, 500, 0},
        {"across midnight", 86390, 10, 20},
        {"the longest keyboard time-out across midnight", 70000, 16367, 32767},
        {"summer time ends: 02:59:50 becomes 02:00:00", 10790, 7200, 0},
        {"a correction of a few seconds back", 50000, 49997, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SecondsBetween(c.from, c.to), c.passed) << c.name;
}

// Whole minutes get one decimal and others two: 300 / 60 is written 5.0, while 65 / 60 = 1.083 is
// written 1.08.
TEST_F(InputTest, KeyboardTimeoutText) {
    const std::pair<int16_t, const char*> cases[] = {
        {300, "Keyboard timeout after 5.0 minutes . . ."},
        {90, "Keyboard timeout after 1.50 minutes . . ."},
        {65, "Keyboard timeout after 1.08 minutes . . ."},
        {119, "Keyboard timeout after 1.98 minutes . . ."},
        {60, "Keyboard timeout after 1.0 minutes . . ."},
        {600, "Keyboard timeout after 10.0 minutes . . ."},
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(KeyboardTimeoutText(seconds), text) << seconds;
}

// CheckTime takes the mark by reference and moves it to the present. Read as a passage over
// midnight, the 3000 seconds would be 83400 seconds of silence and end the session. The second of
// tolerance allows for a clock tick between the calls.
TEST_F(InputTest, AClockSetBackStartsTheSilenceAgain) {
    if (SecondsOfDay() > 86000) GTEST_SKIP() << "too close to midnight";
    int32_t last = SecondsOfDay() + 3000;  // the clock went back 50 minutes
    CheckTime(last);
    EXPECT_LE(last, SecondsOfDay());
    EXPECT_GE(last, SecondsOfDay() - 1);
    EXPECT_EQ(line->sent, "");
}

// The replacement is stored in DoorState, not just used for the one check. The limit itself, 60,
// is kept.
TEST_F(InputTest, KeyboardTimeoutBelowAMinuteBecomesTheUsual300) {
    for (int16_t given : {0, 59, -20}) {
        DoorState.KeyboardTimeout = given;
        int32_t last = SecondsAgo(10);
        CheckTime(last);
        EXPECT_EQ(DoorState.KeyboardTimeout, 300);
    }
    DoorState.KeyboardTimeout = 60;
    int32_t last = SecondsAgo(10);
    CheckTime(last);
    EXPECT_EQ(DoorState.KeyboardTimeout, 60);
}

// Zero stands for no mark yet; taken as a time it would mean silence since midnight.
TEST_F(InputTest, UnsetLastActivityStartsNow) {
    int32_t last = 0;
    CheckTime(last);
    EXPECT_GE(last, SecondsOfDay() - 1);
}

using InputDeathTest = InputTest;

TEST_F(InputDeathTest, SilenceEndsTheSessionWithTheTimeoutText) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // EXPECT_EXIT matches its pattern against the child's standard error, so what the line sends
    // has to go there.
    line->toStderr = true;
    DoorState.KeyboardTimeout = 120;
    int32_t last = SecondsAgo(121);
    EXPECT_EXIT(CheckTime(last), testing::ExitedWithCode(0),
                "Keyboard timeout after 2\\.0 minutes \\. \\. \\.");
}

TEST_F(InputDeathTest, OneMinuteLeftEndsTheSession) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    line->toStderr = true;
    // The silence of one second rules out the keyboard time-out, so the end can come only from the
    // minutes left. The next test holds the other side of the limit, where 2 minutes go on.
    SessionInfo.MinutesLeft = 1;
    int32_t last = SecondsAgo(1);
    EXPECT_EXIT(CheckTime(last), testing::ExitedWithCode(0), "Sorry, but your time has expired!");
}

TEST_F(InputTest, TwoMinutesLeftGoOn) {
    SessionInfo.MinutesLeft = 2;
    int32_t last = SecondsAgo(300);
    CheckTime(last);
    EXPECT_EQ(line->sent, "");
}

// The windows run from 50 to 55 and from 110 to 115 seconds, both ends included. Each re-open is
// one close and one open, with the carrier watched again afterwards.
TEST_F(InputTest, IdleDeviceLineIsReopenedInsideTheWindowsOnly) {
    // Each re-open waits 2 seconds, as the line's settle time.
    int reopens = 0;
    for (int32_t idle : {50, 55, 110, 115}) {
        int32_t last = SecondsAgo(idle);
        CheckTime(last);
        EXPECT_EQ(line->closes, ++reopens) << idle;
        EXPECT_EQ(line->opens, reopens) << idle;
        EXPECT_TRUE(SerialCarrierWatched());
    }
    // One second outside each end of both windows, where the count of closes must stand still.
    for (int32_t idle : {49, 56, 109, 116}) {
        int32_t last = SecondsAgo(idle);
        CheckTime(last);
    }
    EXPECT_EQ(line->closes, reopens);
}

// Both silences, 112 and 52 seconds, lie inside a re-open window, so it is the kind of line that
// prevents the close.
TEST_F(InputTest, StandardInputOutputLineAndNoLineAreNeverClosed) {
    DoorState.FossilMode = true;
    int32_t last = SecondsAgo(112);
    CheckTime(last);
    EXPECT_EQ(line->closes, 0);
    EXPECT_TRUE(SerialCarrierWatched());

    DoorState.FossilMode = false;
    DoorState.LocalMode = true;
    SessionInfo.ConnectSpeed = "LOCAL";
    // Switched off first, so that the last check shows that CheckTime did not switch it on for a
    // session without a line.
    SerialCarrierWatch(false);
    last = SecondsAgo(52);
    CheckTime(last);
    EXPECT_EQ(line->closes, 0);
    EXPECT_TRUE(DoorState.LocalMode);
    EXPECT_FALSE(SerialCarrierWatched());
}
