/*
 * Checks both directions of the animator handler's work: the movement speed it picks from the
 * input, and the parameters it writes to the animator from the controller's state. The tests feed
 * input to a course rig, let frames run and read back the control velocity, the body's speed or
 * the parameters by name. Starts are followed by a short wait where the character has to stand on
 * the ground before the input counts.
 */
#include "game/character/TPCAnimatorHandler.h"

#include <gtest/gtest.h>

#include "game/character/INC.h"
#include "tests/character/CharacterCourse.h"

using namespace course;
using Tarnwick::INC;
using Tarnwick::Runtime::TPCAnimatorHandler;

namespace {

TEST(TPCAnimatorHandlerTest, HashesAreTheAnimatorsNameHashes) {
    // The constants have to equal the engine's hash of the same name, otherwise writes by hash
    // would miss the parameters that are read by name.
    EXPECT_EQ(TPCAnimatorHandler::SpeedHash, engine::Animator::StringToHash("Speed"));
    EXPECT_EQ(TPCAnimatorHandler::IsCrouchingHash, engine::Animator::StringToHash("IsCrouching"));
    EXPECT_EQ(TPController::JumpInMoveStateHash, engine::Animator::StringToHash("JumpMove"));
}

// The flags sprint and crouch are played as button input, whereas crouchSprint is a setting on the
// controller that allows sprinting while crouched.
struct VelocityCase {
    const char* name;
    LocomotionType style;
    float vertical;
    bool sprint, crouch, crouchSprint;
    float velocity;   // chosen after animation, m/s
    float bodySpeed;  // horizontal body speed right after the frame (free only; 0 = not checked)
};

TEST(TPCAnimatorHandlerTest, WalkRunOrSprintIsPickedFromTheMoveAmount) {
    // Walking ends at a move amount of 0.5: 0.5 gives 2.5 m/s and 0.51 gives 3.0. At 0.2 the
    // chosen velocity is still 2.5, but the body moves at half of it, 1.25. Crouching holds an
    // amount of 0.8 at 2.5, and a permitted crouched sprint reaches 3.0 instead of the upright
    // 4.0.
    const VelocityCase cases[] = {
        {"free walk at 0.5", LocomotionType::Free, 0.5f, false, false, false, 2.5f, 2.5f},
        {"free run at 0.51", LocomotionType::Free, 0.51f, false, false, false, 3.0f, 3.0f},
        {"free slow walk", LocomotionType::Free, 0.2f, false, false, false, 2.5f, 1.25f},
        {"free sprint", LocomotionType::Free, 1.0f, true, false, false, 4.0f, 4.0f},
        {"free crouched run", LocomotionType::Free, 0.8f, false, true, false, 2.5f, 2.5f},
        {"strafe walk", LocomotionType::Strafe, 0.5f, false, false, false, 2.5f, 0},
        {"strafe run", LocomotionType::Strafe, 0.9f, false, false, false, 3.0f, 0},
        {"strafe sprint", LocomotionType::Strafe, 1.0f, true, false, false, 4.0f, 0},
        {"strafe crouched sprint", LocomotionType::Strafe, 1.0f, true, true, true, 3.0f, 0},
    };
    for (const VelocityCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig({FLAT, 0, -60}, c.style);
        rig.controller->CrouchSprint(c.crouchSprint);
        rig.Seconds(0.3f);
        // Crouch is a tap that switches the state, while sprint has to stay pressed through the
        // measurement.
        if (c.crouch)
            rig.Tap(INC::CROUCH);
        rig.Axis(INC::CHAR_VERTICAL, c.vertical);
        if (c.sprint)
            rig.Press(INC::SPRINT);
        rig.Seconds(0.5f);
        ASSERT_TRUE(rig.controller->IsGrounded());
        EXPECT_FLOAT_EQ(rig.controller->GetControlVelocity(), c.velocity);
        if (c.bodySpeed > 0) {
            EXPECT_NEAR(rig.HorizontalSpeed(), c.bodySpeed, 0.02f);
        }
    }
}

TEST(TPCAnimatorHandlerTest, SpeedIsDampedAndTheRestIsWrittenDirectly) {
    Rig rig({FLAT, 0, -60}, LocomotionType::Strafe);
    rig.Seconds(0.3f);
    rig.Axis(INC::CHAR_VERTICAL, 1);
    rig.Axis(INC::CHAR_HORIZONTAL, -1);
    rig.Frames(1);
    const float speed = rig.animator->GetFloat("Speed");
    // One frame in, the damped values have left zero but are not yet halfway to their targets of 1
    // and -1; a second later they are within 0.01 of them.
    EXPECT_GT(speed, 0.0f);
    EXPECT_LT(speed, 0.5f);
    EXPECT_LT(rig.animator->GetFloat("Direction"), 0.0f);
    EXPECT_GT(rig.animator->GetFloat("Direction"), -0.5f);
    // Already at its full value in the first frame, so it is not damped.
    EXPECT_EQ(rig.animator->GetInteger("MoveAmount"), 1);
    EXPECT_TRUE(rig.animator->GetBool("IsGrounded"));
    EXPECT_EQ(rig.animator->GetFloat("GroundDistance"), rig.controller->GetGroundDistance());
    rig.Seconds(1.0f);
    EXPECT_NEAR(rig.animator->GetFloat("Speed"), 1.0f, 0.01f);
    EXPECT_NEAR(rig.animator->GetFloat("Direction"), -1.0f, 0.01f);
}

TEST(TPCAnimatorHandlerTest, FreeLocomotionNeverWritesDirection) {
    Rig rig({FLAT, 0, -60}, LocomotionType::Free);
    // A marker value: with sideways input held, any write of Direction would replace it.
    rig.animator->SetFloat("Direction", 0.7f);
    rig.Axis(INC::CHAR_HORIZONTAL, 1);
    rig.Axis(INC::CHAR_VERTICAL, 1);
    rig.Seconds(0.5f);
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("Direction"), 0.7f);
    EXPECT_GT(rig.animator->GetFloat("Speed"), 0.5f);
}

TEST(TPCAnimatorHandlerTest, VerticalVelocityFollowsTheFallAndKeepsItsLastAirborneValue) {
    Rig rig({FLAT, 4, -60});
    rig.Seconds(0.3f);
    ASSERT_FALSE(rig.controller->IsGrounded());
    // Exact equality holds because the value is copied undamped from the controller.
    EXPECT_EQ(rig.animator->GetFloat("VerticalVelocity"), rig.controller->GetVerticalVelocity());
    EXPECT_LT(rig.animator->GetFloat("VerticalVelocity"), -1.0f);
    rig.Seconds(2.0f);
    ASSERT_TRUE(rig.controller->IsGrounded());
    const float landed = rig.animator->GetFloat("VerticalVelocity");
    EXPECT_LT(landed, -1.0f);
    rig.Seconds(0.5f);
    // Still the falling speed after half a second on the ground, so nothing overwrites the
    // parameter while grounded.
    EXPECT_EQ(rig.animator->GetFloat("VerticalVelocity"), landed);
}

TEST(TPCAnimatorHandlerTest, CrouchingIsShownAndResetLeavesIt) {
    Rig rig({FLAT, 0, -60});
    rig.Seconds(0.3f);
    rig.Tap(INC::CROUCH);
    EXPECT_TRUE(rig.animator->GetBool("IsCrouching"));
    rig.controller->GetAnimatorHandler()->ResetParameters();
    // No frame runs between the reset and these checks, so the handler's regular update cannot
    // have restored the values.
    EXPECT_TRUE(rig.animator->GetBool("IsCrouching"));
    EXPECT_TRUE(rig.animator->GetBool("IsGrounded"));
}

}  // namespace
