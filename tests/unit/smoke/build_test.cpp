#include <gtest/gtest.h>
#include "framework/door_state.h"

// The process's state before anything has run (each test runs in a fresh
// process): every flag and counter 0, no text, the cursor at home.
TEST(Build, DoorStateStartsZeroed) {
    using R = DoorStateRecord;
    for (bool R::*flag : {&R::LocalMode, &R::FossilMode, &R::AnsiEnabled, &R::HighAsciiAllowed,
                          &R::InChat, &R::NoNewlineOnce, &R::MarkupOff, &R::HelpShown,
                          &R::CommandLineLocal, &R::LastKeyWasEnter})
        EXPECT_FALSE(DoorState.*flag);
    for (int16_t R::*count : {&R::IrqNumber, &R::FossilStatus, &R::DoorStartMinute,
                              &R::TimeAdjust, &R::KeyboardTimeout})
        EXPECT_EQ(DoorState.*count, 0);
    EXPECT_EQ(DoorState.LastActivity, 0);
    EXPECT_EQ(DoorState.BbsName, "");
    EXPECT_EQ(DoorState.CommandLine, "");
    EXPECT_EQ(KeyBuffer, "");
    EXPECT_EQ(DoorState.CursorRow, 1);
    EXPECT_EQ(DoorState.CursorCol, 1);
}
