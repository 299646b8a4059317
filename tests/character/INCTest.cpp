/*
 * Pins the order of the axis and button name tables, since code that indexes them depends on the
 * position.
 */
#include "game/character/INC.h"

#include <gtest/gtest.h>

using Tarnwick::INC;

namespace {

TEST(INCTest, AxesAndButtonsKeepTheirOrder) {
    const std::array<std::string_view, 5> axes = {"Vertical", "Horizontal", "Mouse Y", "Mouse X",
                                                  "Mouse ScrollWheel"};
    const std::array<std::string_view, 5> buttons = {"Crouch", "Sprint", "Grab", "Light Walk",
                                                     "Jump"};
    EXPECT_EQ(INC::Axes, axes);
    EXPECT_EQ(INC::Buttons, buttons);
    // Slot and named constant must give the same string, here "Light Walk".
    EXPECT_EQ(INC::Buttons[3], INC::WALK);
    EXPECT_EQ(INC::Buttons[4], INC::JUMP);
}

}  // namespace
