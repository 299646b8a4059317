/*
 * Checks that a footstep sounds for each foot whose pivot is close enough to a known surface once
 * the character has moved a metre. The rig hangs two pivots under the player at chosen heights,
 * and each test runs half a second of frames and then counts the steps by surface.
 */
#include "game/character/AdvancedFootstepSystem.h"

#include <gtest/gtest.h>

#include "tests/character/FootstepFixture.h"

using namespace footsteps;
using Tarnwick::Runtime::AdvancedFootstepSystem;

namespace {

struct AdvancedRig : FootstepRig {
    AdvancedFootstepSystem* steps = nullptr;
    explicit AdvancedRig(Vector3 start, float leftHeight, float rightHeight) : FootstepRig(start) {
        steps = &AddFootsteps<AdvancedFootstepSystem>();
        steps->SetLeftFootPivot(&Pivot("LeftFootPivot", {-0.1f, leftHeight, 0}));
        steps->SetRightFootPivot(&Pivot("RightFootPivot", {0.1f, rightHeight, 0}));
    }
    engine::Transform& Pivot(const std::string& name, Vector3 local) {
        engine::SceneObject& o = world.Scenes().ActiveScene().CreateObject(name);
        o.GetTransform().SetParent(&player->GetTransform(), false);
        o.GetTransform().SetLocalPosition(local);
        return o.GetTransform();
    }
};

TEST(AdvancedFootstepSystemTest, BothFeetDownPlayTwoStepsAtOnce) {
    AdvancedRig rig({DECK_X, 0, 5}, 0.05f, 0.1f);
    EXPECT_FLOAT_EQ(AdvancedFootstepSystem().GetRayRange(), 0.17f);
    rig.Seconds(0.5f);
    // The first grounded frame (more than a metre from the origin) sounds each foot once.
    EXPECT_EQ(rig.Steps(Surface::Wood), 2u);
    // The total equals the wood count, so no other surface sounded.
    EXPECT_EQ(rig.AllSteps(), 2u);
}

TEST(AdvancedFootstepSystemTest, OnlyAFootWithinRangeOfAKnownSurfaceSounds) {
    struct Case {
        float left, right;  // pivot heights above the feet, m
        std::size_t steps;
    };
    // Against the default range of 0.17 m, 0.05 and 0.16 reach the plate and 0.3 does not; 0.16
    // sits just inside the limit.
    for (const Case& c : {Case{0.05f, 0.3f, 1u}, Case{0.3f, 0.16f, 1u}, Case{0.3f, 0.3f, 0u}}) {
        SCOPED_TRACE(c.left);
        SCOPED_TRACE(c.right);
        AdvancedRig rig({PLATE_X, 0, 5}, c.left, c.right);
        rig.Seconds(0.5f);
        EXPECT_EQ(rig.Steps(Surface::Metal), c.steps);
        // With neither foot down the distance keeps growing.
        if (c.steps == 0u) {
            // Past one metre a step is due, so the missing ground contact is what held it back.
            EXPECT_GT(rig.steps->GetMovedInterval(), 1.0f);
        }
    }
}

}  // namespace
