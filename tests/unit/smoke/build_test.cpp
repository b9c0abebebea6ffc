#include <gtest/gtest.h>
#include "framework/door_state.h"

TEST(Build, DoorStateStartsZeroed) {
    EXPECT_EQ(DoorState.LocalMode, 0);
    EXPECT_EQ(DoorState.CursorRow, 1);
}
