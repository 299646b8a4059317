/*
 * Checks the layer names that carry their index and the masks that leave out one layer.
 */
#include "game/character/LNC.h"

#include <gtest/gtest.h>

using Tarnwick::LNC;

namespace {

TEST(LNCTest, LayerIndexPutsTheIndexFirst) {
    EXPECT_EQ(LNC::LayerIndex(21, "Player"), "21 - Player");
    EXPECT_EQ(LNC::LayersWithIndex[0], "21 - Player");
    EXPECT_EQ(LNC::LayersWithIndex[1], "22 - Grabbable Object");
}

TEST(LNCTest, MasksLeaveOutExactlyTheirLayer) {
    // Bit 21 is clear and the others are set, giving 0xffdfffff.
    EXPECT_EQ(LNC::IgnorePlayer.value, ~(1u << 21));
    EXPECT_FALSE(LNC::IgnorePlayer.Contains(21));
    EXPECT_TRUE(LNC::IgnorePlayer.Contains(22));
    EXPECT_EQ(LNC::IgnoreGrab.value, ~(1u << 22));
}

}  // namespace
