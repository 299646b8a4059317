// One character tours the whole test course in a single running scene: walks, runs and sprints in
// both styles, stops at a wall, slides off a steep ramp, climbs a step, jumps and crouches.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/character/INC.h"
#include "tests/character/CharacterCourse.h"

using namespace course;
using Tarnwick::INC;

namespace {

TEST(CharacterCourseTest, TheCharacterTakesTheWholeCourse) {
    Rig rig({FLAT, 0, -60}, LocomotionType::Free);
    TPController& c = *rig.controller;
    rig.Seconds(0.5f);
    ASSERT_TRUE(c.IsGrounded());

    // Walk, run, sprint (free).
    rig.Axis(INC::CHAR_VERTICAL, 0.5f);
    rig.Seconds(0.5f);
    EXPECT_NEAR(rig.HorizontalSpeed(), 2.5f, 0.05f);
    rig.Axis(INC::CHAR_VERTICAL, 1.0f);
    rig.Seconds(0.5f);
    EXPECT_NEAR(rig.HorizontalSpeed(), 3.0f, 0.05f);
    rig.Press(INC::SPRINT);
    rig.Seconds(0.5f);
    EXPECT_TRUE(c.IsSprinting());
    EXPECT_NEAR(rig.HorizontalSpeed(), 4.0f, 0.05f);
    EXPECT_GT(rig.Position().z, -56.0f);

    // Sprint in strafe, then let go.
    c.SetLocomotionType(LocomotionType::Strafe);
    rig.Seconds(0.5f);
    EXPECT_TRUE(c.IsSprinting());
    EXPECT_NEAR(rig.HorizontalSpeed(), 4.0f, 0.2f);
    rig.Release(INC::SPRINT);
    rig.Axis(INC::CHAR_VERTICAL, 0);
    rig.Seconds(1.0f);
    EXPECT_LT(rig.HorizontalSpeed(), 0.1f);

    // Stop in front of the wall.
    rig.Teleport({WALL, 0, -1.0f});
    rig.Axis(INC::CHAR_VERTICAL, 1);
    rig.Seconds(1.0f);
    EXPECT_EQ(c.GetSpeed(), 0.0f);
    EXPECT_LT(rig.Position().z, WALL_FACE_Z - RADIUS + 0.01f);
    rig.Axis(INC::CHAR_VERTICAL, 0);

    // Slide down the 60 degree ramp.
    {
        const float z = 3.0f / std::tan(60.0f * engine::Mathf::Deg2Rad);
        rig.Teleport({RampLane(60), RampSurfaceY(60, z) + RestingLift(60) + 0.005f, z});
        rig.body->SetVelocity(Vector3::zero);
        rig.Frames(2);
        EXPECT_TRUE(c.IsSliding());
        rig.Seconds(2.0f);
        EXPECT_LT(rig.Position().y, 0.5f);
    }

    // Climb the 0.3 m step.
    rig.Teleport({STEP_03, 0, 0});
    rig.body->SetVelocity(Vector3::zero);
    rig.Seconds(0.3f);
    rig.Axis(INC::CHAR_VERTICAL, 0.5f);  // strafe at half stick: 1.25 m/s
    rig.Seconds(4.0f);
    EXPECT_NEAR(rig.Position().y, 0.3f, 0.05f);
    rig.Axis(INC::CHAR_VERTICAL, 0);
    rig.Seconds(0.5f);

    // Jump on the step's top.
    const float top = rig.Position().y;
    rig.Tap(INC::JUMP);
    EXPECT_TRUE(c.IsJumping());
    float highest = top;
    for (int i = 0; i < 60; ++i) {
        rig.Frames(1);
        highest = std::max(highest, rig.Position().y);
    }
    EXPECT_GT(highest, top + 1.0f);
    rig.Seconds(1.0f);
    EXPECT_TRUE(c.IsGrounded());
    EXPECT_NEAR(rig.Position().y, top, 0.05f);

    // Crouch and stand up again.
    rig.Tap(INC::CROUCH);
    rig.Seconds(1.0f);
    EXPECT_TRUE(c.IsCrouching());
    EXPECT_LT(rig.capsule->Height(), 1.3f);
    rig.Tap(INC::CROUCH);
    rig.Seconds(1.0f);
    EXPECT_FALSE(c.IsCrouching());
    EXPECT_GT(rig.capsule->Height(), 1.75f);
}

}  // namespace
