#include "game/character/TPController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/input/KeyCode.h"
#include "game/character/INC.h"
#include "tests/character/CharacterCourse.h"
#include "tests/support/AllocationCounter.h"

using namespace course;
using engine::KeyCode;
using Tarnwick::INC;
using Speed = TPController::Speed;
using WallStop = TPController::OnWallStopProperties;
using SprintDirection = TPController::SprintDirection;

namespace {

std::string MaterialName(const engine::CapsuleCollider& capsule) {
    return capsule.SharedMaterial() ? capsule.SharedMaterial()->name : "(none)";
}

TEST(TPControllerRecordsTest, SpeedAndWallStopAreValuesWithPresets) {
    EXPECT_EQ(Speed::Stay, Speed(2.5f, 3.0f, 4.0f));
    EXPECT_NE(Speed::Stay, Speed::Crouch);
    EXPECT_EQ(Speed::Crouch, Speed(1.5f, 2.5f, 3.0f));
    EXPECT_EQ(Speed::Zero, Speed());
    EXPECT_EQ(std::hash<Speed>{}(Speed::Stay), std::hash<Speed>{}(Speed(2.5f, 3.0f, 4.0f)));
    std::unordered_set<Speed> set{Speed::Stay, Speed::Crouch, Speed::Stay};
    EXPECT_EQ(set.size(), 2u);

    const WallStop& d = WallStop::Default;
    EXPECT_EQ(d, WallStop(0.5f, 70.0f, true, engine::LayerMask{1u}));
    EXPECT_TRUE(d.CheckAngle(70.0f));
    EXPECT_FALSE(d.CheckAngle(70.01f));
    WallStop longer = d;
    longer.SetCheckRange(1.2f);
    EXPECT_NE(longer, d);
}

TEST(TPControllerDefaultsTest, ANewControllerHasTheDocumentedSettings) {
    Rig rig;
    const TPController& c = *rig.controller;
    EXPECT_EQ(TPController().GetLocomotionType(), LocomotionType::Strafe);
    EXPECT_EQ(c.GetSprintDirection(), SprintDirection::ForwardWithSide);
    EXPECT_EQ(c.GetFreeSpeed(), Speed::Stay);
    EXPECT_EQ(c.GetStrafeCrouchSpeed(), Speed::Crouch);
    EXPECT_EQ(c.GetOnWallStopProperties(), WallStop::Default);
    EXPECT_FLOAT_EQ(c.GetCrouchAmplitude(), 0.67f);
    EXPECT_FLOAT_EQ(c.GetJumpForwardImpulse(), 3.0f);
    EXPECT_FLOAT_EQ(c.GetStepOffsetEnd(), 0.45f);
    EXPECT_FLOAT_EQ(c.GetExtraGravity(), -10.0f);
    EXPECT_EQ(c.GetGroundLayer(), engine::LayerMask{1u});
    // Taken from the capsule at creation.
    EXPECT_FLOAT_EQ(c.GetColliderHeight(), HEIGHT);
    EXPECT_EQ(c.GetAnimator(), rig.animator);
    EXPECT_EQ(c.GetRigidbody(), rig.body);
    EXPECT_EQ(c.GetCapsuleCollider(), rig.capsule);
    EXPECT_EQ(c.GetFrictionPhysics()->name, "FrictionPhysics");
    EXPECT_FLOAT_EQ(c.GetFrictionPhysics()->staticFriction, 0.25f);
    EXPECT_EQ(c.GetFrictionPhysics()->frictionCombine, engine::PhysicMaterialCombine::Multiply);
    EXPECT_EQ(c.GetMaxFrictionPhysics()->frictionCombine, engine::PhysicMaterialCombine::Maximum);
    EXPECT_FLOAT_EQ(c.GetMaxFrictionPhysics()->dynamicFriction, 1.0f);
    EXPECT_EQ(c.GetSlippyPhysics()->frictionCombine, engine::PhysicMaterialCombine::Minimum);
    EXPECT_FLOAT_EQ(c.GetSlippyPhysics()->dynamicFriction, 0.0f);
}

// --- Sprint -------------------------------------------------------------------------------------

struct SprintCase {
    const char* name;
    LocomotionType style;
    SprintDirection sprintDirection;
    bool keys;  // W (and D) keys; otherwise stick values
    float vertical, horizontal;
    bool crouch, crouchSprint;
    bool expected;
};

TEST(TPControllerSprintTest, SprintNeedsFullInputTheRightDirectionAndNoCrouch) {
    const SprintCase cases[] = {
        {"diagonal keys", LocomotionType::Free, SprintDirection::ForwardWithSide, true, 1, 1, false,
         false, true},
        {"stick at 0.7", LocomotionType::Free, SprintDirection::ForwardWithSide, false, 0.7f, 0,
         false, false, false},
        {"free, full stick", LocomotionType::Free, SprintDirection::Forward, false, 1, 0, false,
         false, true},
        {"strafe forward", LocomotionType::Strafe, SprintDirection::Forward, false, 1, 0, false,
         false, true},
        {"strafe forward with side", LocomotionType::Strafe, SprintDirection::Forward, false, 0.5f,
         0.5f, false, false, false},
        {"strafe side allowed", LocomotionType::Strafe, SprintDirection::ForwardWithSide, false,
         0.5f, 0.5f, false, false, true},
        {"strafe backwards", LocomotionType::Strafe, SprintDirection::ForwardWithSide, false, -1, 0,
         false, false, false},
        {"strafe any direction", LocomotionType::Strafe, SprintDirection::Free, false, -1, 0, false,
         false, true},
        {"crouched", LocomotionType::Free, SprintDirection::ForwardWithSide, false, 1, 0, true,
         false, false},
        {"crouched, allowed", LocomotionType::Free, SprintDirection::ForwardWithSide, false, 1, 0,
         true, true, true},
    };
    for (const SprintCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig({FLAT, 0, -60}, c.style);
        rig.controller->SetSprintDirection(c.sprintDirection);
        rig.controller->CrouchSprint(c.crouchSprint);
        rig.Frames(5);
        if (c.crouch)
            rig.Tap(INC::CROUCH);
        if (c.keys) {
            rig.script.KeyDown(KeyCode::W);
            if (c.horizontal != 0)
                rig.script.KeyDown(KeyCode::D);
        } else {
            rig.Axis(INC::CHAR_VERTICAL, c.vertical);
            rig.Axis(INC::CHAR_HORIZONTAL, c.horizontal);
        }
        rig.Press(INC::SPRINT);
        rig.Seconds(0.5f);
        EXPECT_EQ(rig.controller->IsSprinting(), c.expected);
        if (c.expected && c.style == LocomotionType::Free) {
            EXPECT_GT(rig.controller->GetSpeed(), 1.0f);
        }
    }
}

TEST(TPControllerSprintTest, StrafeForwardSprintWaitsForAStraightFrameAndEndsOnSideInput) {
    Rig rig({FLAT, 0, -60}, LocomotionType::Strafe);
    rig.controller->SetSprintDirection(SprintDirection::Forward);
    rig.Frames(5);
    rig.Axis(INC::CHAR_VERTICAL, 1);
    rig.Press(INC::SPRINT);
    rig.Frames(1);
    // Speed was still 0 in the frame before: no sprint yet, speed follows the stick.
    EXPECT_FALSE(rig.controller->IsSprinting());
    EXPECT_FLOAT_EQ(rig.controller->GetSpeed(), 1.0f);
    rig.Frames(1);
    EXPECT_TRUE(rig.controller->IsSprinting());

    rig.Axis(INC::CHAR_VERTICAL, 0.5f);
    rig.Axis(INC::CHAR_HORIZONTAL, 0.5f);
    rig.Frames(1);
    EXPECT_TRUE(rig.controller->IsSprinting());  // direction was 0 in the frame before
    EXPECT_NE(rig.controller->GetDirection(), 0.0f);
    rig.Frames(1);
    EXPECT_FALSE(rig.controller->IsSprinting());
}

TEST(TPControllerLocomotionTest, ReleasingAllInputInStrafeZeroesAtOnce) {
    Rig rig({FLAT, 0, -60}, LocomotionType::Strafe);
    rig.Axis(INC::CHAR_VERTICAL, 0.8f);
    rig.Axis(INC::CHAR_HORIZONTAL, -0.6f);
    rig.Seconds(0.5f);
    EXPECT_FLOAT_EQ(rig.controller->GetSpeed(), 0.8f);
    EXPECT_FLOAT_EQ(rig.controller->GetDirection(), -0.6f);
    rig.Axis(INC::CHAR_VERTICAL, 0);
    rig.Axis(INC::CHAR_HORIZONTAL, 0);
    rig.Frames(1);
    EXPECT_EQ(rig.controller->GetSpeed(), 0.0f);
    EXPECT_EQ(rig.controller->GetDirection(), 0.0f);
    EXPECT_EQ(rig.controller->GetMoveAmount(), 0.0f);
    EXPECT_EQ(rig.controller->GetRawMoveAmount(), 0);
}

// --- Walls --------------------------------------------------------------------------------------

struct WallCase {
    const char* name;
    float lane;
    LocomotionType style;
    float vertical, horizontal;
    bool stopped;
};

TEST(TPControllerWallTest, AHeadOnWallStopsAndAGlancingOneDoesNot) {
    const WallCase cases[] = {
        {"head-on, strafe", WALL, LocomotionType::Strafe, 1, 0, true},
        {"head-on, free", WALL, LocomotionType::Free, 1, 0, true},
        {"head-on, strafe with side input", WALL, LocomotionType::Strafe, 1, 1, true},
        {"met at 50 degrees", WALL_50, LocomotionType::Free, 1, 0, false},
        {"open ground", FLAT, LocomotionType::Free, 1, 0, false},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig({c.lane, 0, 0}, c.style);
        rig.Frames(3);
        EXPECT_EQ(rig.controller->OnWallStopConditions(), c.stopped);
        rig.Axis(INC::CHAR_VERTICAL, c.vertical);
        rig.Axis(INC::CHAR_HORIZONTAL, c.horizontal);
        rig.Frames(2);
        EXPECT_EQ(rig.controller->GetSpeed() == 0.0f, c.stopped);
        if (c.horizontal != 0) {
            // The side input is kept: the character moves along the wall.
            EXPECT_FLOAT_EQ(rig.controller->GetDirection(), c.horizontal);
            const float x0 = rig.Position().x;
            rig.Seconds(0.5f);
            EXPECT_GT(rig.Position().x - x0, 0.5f);
            EXPECT_LT(rig.Position().z, WALL_FACE_Z);
        }
    }
}

TEST(TPControllerWallTest, TheProbeCanBeSwitchedOff) {
    Rig rig({WALL, 0, 0}, LocomotionType::Strafe);
    WallStop probe = WallStop::Default;
    probe.CheckConditions(false);
    rig.controller->SetOnWallStopProperties(probe);
    rig.Frames(2);
    EXPECT_FALSE(rig.controller->OnWallStopConditions());
}

// --- Ground and friction ------------------------------------------------------------------------

TEST(TPControllerGroundTest, TheMaterialFollowsTheStateOneFrameLate) {
    Rig rig({FLAT, 0, -60});
    rig.Seconds(0.5f);
    ASSERT_TRUE(rig.controller->IsGrounded());
    EXPECT_EQ(MaterialName(*rig.capsule), "MaxFrictionPhysics");

    rig.Axis(INC::CHAR_VERTICAL, 1);
    rig.Frames(1);
    EXPECT_EQ(MaterialName(*rig.capsule), "FrictionPhysics");

    rig.Teleport(rig.Position() + Vector3{0, 3, 0});
    rig.Frames(1);
    EXPECT_FALSE(rig.controller->IsGrounded());
    EXPECT_EQ(MaterialName(*rig.capsule), "FrictionPhysics");  // chosen before the check
    rig.Frames(1);
    EXPECT_EQ(MaterialName(*rig.capsule), "SlippyPhysics");
    // Both probes reach 2 m or so below the feet: nothing below reads as 10.
    EXPECT_EQ(rig.controller->GetGroundDistance(), 10.0f);
}

TEST(TPControllerGroundTest, HorizontalSpeedIsRoundedHalfToEvenBeforeChoosingTheSnapDistance) {
    struct Case {
        float lift, horizontalSpeed;
        bool grounded;
    };
    // 0.3 m up: beyond groundMinDistance (0.2) but inside groundMaxDistance (0.5).
    for (const Case& c :
         {Case{0.3f, 0.254f, false}, Case{0.3f, 0.256f, true}, Case{0.3f, 0.0f, false},
          Case{0.3f, 2.0f, true}, Case{0.05f, 0.0f, true}, Case{0.6f, 2.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "lift " << c.lift << " speed " << c.horizontalSpeed);
        Rig rig({FLAT, 0, -60});
        rig.Seconds(0.5f);
        ASSERT_TRUE(rig.controller->IsGrounded());
        rig.Teleport(rig.Position() + Vector3{0, c.lift, 0});
        rig.body->SetVelocity({c.horizontalSpeed, 0, 0});
        rig.controller->CheckGround();
        EXPECT_FLOAT_EQ(rig.controller->GetGroundDistance(), c.lift);
        EXPECT_EQ(rig.controller->IsGrounded(), c.grounded);
    }
}

TEST(TPControllerGroundTest, ExtraGravityPullsInTheAirAndTwiceAsHardInTheSnapBand) {
    struct Case {
        float lift;
        float factor;  // of extraGravity * dt
    };
    for (const Case& c : {Case{3.0f, 1.0f}, Case{0.3f, 2.0f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.lift);
        Rig rig({FLAT, 0, -60});
        rig.Seconds(0.5f);
        rig.Teleport(rig.Position() + Vector3{0, c.lift, 0});
        rig.body->SetVelocity({1.0f, 0, 0});  // fast: the snap band reaches 0.5 m
        rig.controller->CheckGround();
        EXPECT_NEAR(rig.body->Velocity().y, -10.0f * engine::Time::DeltaTime() * c.factor, 1e-5f);
    }
}

TEST(TPControllerGroundTest, WalkingOffALedgeFallsAndSamplesTheVerticalVelocity) {
    Rig rig({LEDGE, LEDGE_TOP, 0});
    rig.Seconds(0.3f);
    ASSERT_TRUE(rig.controller->IsGrounded());
    rig.Axis(INC::CHAR_VERTICAL, 1);
    while (rig.controller->IsGrounded())
        rig.Frames(1);
    rig.Axis(INC::CHAR_VERTICAL, 0);
    rig.Seconds(0.3f);
    EXPECT_FALSE(rig.controller->IsGrounded());
    EXPECT_LT(rig.Position().y, LEDGE_TOP - 0.5f);
    EXPECT_LT(rig.controller->GetVerticalVelocity(), -3.0f);
    EXPECT_EQ(MaterialName(*rig.capsule), "SlippyPhysics");
    rig.Seconds(3.0f);
    EXPECT_TRUE(rig.controller->IsGrounded());
    EXPECT_NEAR(rig.Position().y, 0.0f, 0.05f);
}

TEST(TPControllerGroundTest, AFreeCharacterComesToRestAfterALanding) {
    // The landing leaves the body with an upward velocity from the contact; the free drive must
    // not scale it up frame after frame into hops.
    Rig rig({FLAT, 4, -60}, LocomotionType::Free);
    rig.Seconds(2.0f);
    float highest = -1.0f;
    for (int i = 0; i < 60; ++i) {
        rig.Frames(1);
        highest = std::max(highest, rig.Position().y);
    }
    EXPECT_LT(highest, 0.02f);
    EXPECT_NEAR(rig.Velocity().y, 0.0f, 0.01f);
    EXPECT_TRUE(rig.controller->IsGrounded());
}

// --- Slopes -------------------------------------------------------------------------------------

TEST(TPControllerSlopeTest, SlidesOnlyBetweenTheLimitPlusOneAnd85Degrees) {
    struct Case {
        float degrees;
        bool sliding;
        float slideVelocity;
    };
    for (const Case& c :
         {Case{30, false, 0}, Case{46, false, 0}, Case{47, true, -2.0f}, Case{60, true, -10.0f}}) {
        SCOPED_TRACE(c.degrees);
        const float z = 2.5f / std::tan(c.degrees * engine::Mathf::Deg2Rad);
        Rig rig(
            {RampLane(c.degrees), RampSurfaceY(c.degrees, z) + RestingLift(c.degrees) + 0.005f, z});
        rig.Frames(1);
        EXPECT_NEAR(rig.controller->GroundAngle(), c.degrees, 0.01f);
        EXPECT_EQ(rig.controller->IsSliding(), c.sliding);
        EXPECT_EQ(rig.controller->IsGrounded(), !c.sliding);
        if (c.sliding) {
            // The ramp's normal carries float noise of a few thousandths of a degree.
            EXPECT_NEAR(rig.Velocity().y, c.slideVelocity, 1e-3f);
        } else {
            // The sphere cast's normal differs by a ten-thousandth of a degree or so from frame
            // to frame; a ramp at exactly the limit + 1 must not flicker into sliding.
            for (int i = 0; i < 60; ++i) {
                rig.Frames(1);
                ASSERT_FALSE(rig.controller->IsSliding()) << "frame " << i;
            }
        }
    }
}

TEST(TPControllerSlopeTest, An86DegreeFaceIsAWallNotASlope) {
    Rig rig({RampLane(86), 0, -RADIUS - 0.05f});
    rig.Axis(INC::CHAR_VERTICAL, 1);
    for (int i = 0; i < 120; ++i) {
        rig.Frames(1);
        ASSERT_FALSE(rig.controller->IsSliding()) << "frame " << i;
    }
    EXPECT_LT(rig.Position().y, 0.2f);
}

// --- Steps --------------------------------------------------------------------------------------

TEST(TPControllerStepTest, ClimbsA30CmStepButNotA50CmOne) {
    struct Case {
        float lane, height;
        LocomotionType style;
        bool climbed;
    };
    for (const Case& c : {Case{STEP_03, 0.3f, LocomotionType::Free, true},
                          Case{STEP_03, 0.3f, LocomotionType::Strafe, true},
                          Case{STEP_05, 0.5f, LocomotionType::Free, false},
                          Case{STEP_05, 0.5f, LocomotionType::Strafe, false}}) {
        SCOPED_TRACE(testing::Message()
                     << c.height << (c.style == LocomotionType::Free ? " free" : " strafe"));
        Rig rig({c.lane, 0, 0}, c.style);
        rig.Seconds(0.3f);
        rig.Axis(INC::CHAR_VERTICAL, 0.5f);  // walking: 2.5 m/s free, 1.25 m/s strafe
        bool stepped = false;
        // Until well onto the step (which is 6 m long), or 5 s.
        for (int i = 0; i < 300 && rig.Position().z < STEP_FRONT_Z + 1.0f; ++i) {
            rig.Frames(1);
            stepped = stepped || (rig.controller->IsGrounded() && rig.Velocity().y > 0.5f);
        }
        EXPECT_EQ(stepped, c.climbed);
        if (c.climbed) {
            // On top it walks on at the step's height.
            EXPECT_NEAR(rig.Position().y, c.height, 0.02f);
            EXPECT_NEAR(rig.Velocity().y, 0.0f, 0.05f);
            EXPECT_GT(rig.Position().z, STEP_FRONT_Z + 0.5f);
        } else {
            EXPECT_NEAR(rig.Position().y, 0.0f, 0.05f);
            EXPECT_LT(rig.Position().z, STEP_FRONT_Z);
        }
    }
}

// --- Jump and air -------------------------------------------------------------------------------

TEST(TPControllerJumpTest, TheJumpStateDependsOnTheBodySpeed) {
    struct Case {
        float speed;
        const char* state;
    };
    for (const Case& c :
         {Case{0.0f, "Jump"}, Case{0.9f, "Jump"}, Case{1.0f, "JumpMove"}, Case{3.0f, "JumpMove"}}) {
        SCOPED_TRACE(c.speed);
        Rig rig({FLAT, 0, -60});
        rig.Seconds(0.5f);
        ASSERT_TRUE(rig.controller->IsGrounded());
        rig.body->SetVelocity({0, 0, c.speed});
        rig.controller->Jump();
        EXPECT_TRUE(rig.controller->IsJumping());
        rig.Frames(1);
        EXPECT_TRUE(rig.animator->GetNextAnimatorStateInfo(0).IsName(c.state));
    }
}

TEST(TPControllerJumpTest, AJumpHoldsItsUpwardVelocityForTheJumpTimer) {
    Rig rig({FLAT, 0, -60}, LocomotionType::Strafe);
    rig.Seconds(0.5f);
    rig.Tap(INC::JUMP);
    EXPECT_TRUE(rig.controller->IsJumping());
    rig.Seconds(0.1f);
    EXPECT_FLOAT_EQ(rig.Velocity().y, 4.0f);
    rig.Seconds(0.3f);
    EXPECT_FALSE(rig.controller->IsJumping());
    EXPECT_GT(rig.Position().y, 0.8f);
    rig.Seconds(1.5f);
    EXPECT_TRUE(rig.controller->IsGrounded());
}

TEST(TPControllerJumpTest, JumpIsRefusedInTheAirAndWhileJumping) {
    Rig rig({FLAT, 5, -60});
    rig.Frames(2);
    ASSERT_FALSE(rig.controller->IsGrounded());
    rig.Tap(INC::JUMP);
    EXPECT_FALSE(rig.controller->IsJumping());
    EXPECT_LE(rig.Velocity().y, 0.0f);
}

TEST(TPControllerAirTest, WithoutAirControlTheCharacterKeepsFlyingForwards) {
    struct Case {
        bool airControl;
        float forwardVelocity;
    };
    for (const Case& c : {Case{false, 3.0f}, Case{true, 0.0f}}) {
        SCOPED_TRACE(c.airControl);
        Rig rig({LEDGE, LEDGE_TOP, 0});
        rig.controller->AirControl(c.airControl);
        rig.Seconds(0.3f);
        rig.Axis(INC::CHAR_VERTICAL, 1);
        while (rig.controller->IsGrounded())
            rig.Frames(1);
        rig.Axis(INC::CHAR_VERTICAL, 0);
        rig.Seconds(0.3f);
        ASSERT_FALSE(rig.controller->IsGrounded());
        EXPECT_NEAR(rig.Velocity().z, c.forwardVelocity, 1e-4f);
        EXPECT_NEAR(rig.Velocity().x, 0.0f, 1e-4f);
    }
}

TEST(TPControllerAirTest, SomethingCloseAheadSwitchesAirControlOff) {
    struct Case {
        float lane;
        bool clear;
    };
    for (const Case& c : {Case{FLAT, true}, Case{WALL, false}}) {
        SCOPED_TRACE(c.lane);
        Rig rig({c.lane, 2.0f, 0});
        rig.controller->AirControl(false);
        rig.Frames(3);
        ASSERT_FALSE(rig.controller->IsGrounded());
        EXPECT_EQ(rig.controller->GetJumpFwdCondition(), c.clear);
        EXPECT_NEAR(rig.Velocity().z, c.clear ? 3.0f : 0.0f, 1e-4f);
    }
}

// --- Crouch -------------------------------------------------------------------------------------

// A crouch amplitude from a file past (0, 1] or NaN never writes an absurd height into the
// capsule nor moves the character by it: the amplitude is used within [0.05, 1].
TEST(TPControllerCrouchTest, AbsurdCrouchAmplitudesKeepTheCharacterInPlace) {
    struct Case {
        float amplitude;
        float height;  // m, crouched
    };
    const Case cases[] = {{3.4e38f, HEIGHT},
                          {-3.4e38f, HEIGHT * 0.05f},
                          {std::numeric_limits<float>::quiet_NaN(), HEIGHT},
                          {1e30f, HEIGHT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amplitude);
        Rig rig({FLAT, 0, -60});
        rig.controller->SetCrouchAmplitude(c.amplitude);
        rig.Seconds(0.3f);
        rig.Tap(INC::CROUCH);
        rig.Seconds(1.5f);
        EXPECT_NEAR(rig.capsule->Height(), c.height, 0.02f);
        EXPECT_TRUE(std::isfinite(rig.Position().y));
        EXPECT_LT(std::fabs(rig.Position().y), 1.0f);
    }
}

TEST(TPControllerCrouchTest, CrouchShrinksTheColliderAndALowCeilingKeepsItDown) {
    Rig rig({CEILING, 0, -6}, LocomotionType::Strafe);
    rig.Seconds(0.3f);
    rig.Tap(INC::CROUCH);
    EXPECT_TRUE(rig.controller->IsCrouching());
    rig.Seconds(1.5f);
    EXPECT_NEAR(rig.capsule->Height(), HEIGHT * 0.67f, 0.01f);
    EXPECT_NEAR(rig.capsule->Center().y, HEIGHT * 0.5f * 0.67f, 0.01f);

    rig.Teleport({CEILING, rig.Position().y, 0});
    rig.Seconds(0.2f);
    rig.Tap(INC::CROUCH);
    EXPECT_TRUE(rig.controller->IsCrouching());
    rig.Tap(INC::CROUCH);
    EXPECT_TRUE(rig.controller->IsCrouching());

    rig.Teleport({CEILING, rig.Position().y, -6});
    rig.Seconds(0.2f);
    rig.Tap(INC::CROUCH);
    EXPECT_FALSE(rig.controller->IsCrouching());
    rig.Seconds(1.5f);
    EXPECT_NEAR(rig.capsule->Height(), HEIGHT, 0.01f);
}

TEST(TPControllerCrouchTest, TheColliderFollowsANewStandingHeight) {
    Rig rig({FLAT, 0, -60});
    rig.controller->SetColliderHeight(1.5f);
    rig.Seconds(1.5f);
    EXPECT_FLOAT_EQ(rig.controller->GetColliderHeight(), 1.5f);
    EXPECT_NEAR(rig.capsule->Height(), 1.5f, 0.01f);
}

// --- Switching off ------------------------------------------------------------------------------

TEST(TPControllerEnabledTest, SwitchingOffFreezesTheBodyAndResetsTheAnimator) {
    Rig rig({FLAT, 0, -60}, LocomotionType::Strafe);
    rig.Axis(INC::CHAR_VERTICAL, 1);
    rig.Axis(INC::CHAR_HORIZONTAL, 0.5f);
    rig.Seconds(0.5f);
    ASSERT_GT(rig.HorizontalSpeed(), 1.0f);
    const float groundDistance = rig.animator->GetFloat("GroundDistance");

    rig.controller->Enabled(false);
    EXPECT_FALSE(rig.controller->Enabled());
    EXPECT_TRUE(rig.body->IsKinematic());
    EXPECT_EQ(rig.Velocity(), Vector3::zero);
    EXPECT_EQ(rig.animator->GetFloat("Speed"), 0.0f);
    EXPECT_EQ(rig.animator->GetFloat("Direction"), 0.0f);
    EXPECT_EQ(rig.animator->GetFloat("VerticalVelocity"), 0.0f);
    EXPECT_EQ(rig.animator->GetInteger("MoveAmount"), 0);
    EXPECT_EQ(rig.animator->GetFloat("GroundDistance"), groundDistance);

    const Vector3 frozenAt = rig.Position();
    rig.Seconds(0.5f);
    EXPECT_EQ(rig.Position(), frozenAt);
    EXPECT_EQ(rig.animator->GetFloat("Speed"), 0.0f);

    rig.controller->Enabled(true);
    EXPECT_FALSE(rig.body->IsKinematic());
    rig.Seconds(0.5f);
    EXPECT_GT(rig.HorizontalSpeed(), 1.0f);
}

// --- Velocity drive and turning -----------------------------------------------------------------

TEST(TPControllerDriveTest, StrafeApproachesTheTargetVelocityAtRate20) {
    Rig rig({FLAT, 0, -60}, LocomotionType::Strafe);
    rig.Seconds(0.3f);
    rig.Axis(INC::CHAR_HORIZONTAL, 1);
    rig.Frames(1);
    // One frame of 1/60 s covers a third of the way to 3 m/s sideways.
    EXPECT_NEAR(rig.Velocity().x, 3.0f / 3.0f, 0.05f);
    rig.Seconds(1.0f);
    EXPECT_NEAR(rig.Velocity().x, 3.0f, 0.1f);
    EXPECT_NEAR(rig.Velocity().z, 0.0f, 0.05f);
}

TEST(TPControllerDriveTest, RootMotionWithoutFrameTimeLeavesTheVelocityAlone) {
    Rig rig({FLAT, 0, -60}, LocomotionType::Strafe);
    rig.controller->RootMotion(true);
    rig.Seconds(0.3f);
    rig.body->SetVelocity({1.5f, 0, 0});
    rig.controller->ControlSpeed(3.0f);
    EXPECT_LT(rig.Velocity().x, 1.5f);  // no displacement: heads towards standing still

    rig.body->SetVelocity({1.5f, 0, 0});
    rig.world.Step(0.0f);
    rig.controller->ControlSpeed(3.0f);
    EXPECT_EQ(rig.Velocity(), (Vector3{1.5f, 0, 0}));
    EXPECT_FLOAT_EQ(rig.controller->GetControlVelocity(), 3.0f);
}

TEST(TPControllerTurnTest, FreeLocomotionTurnsTowardsTheTargetDirectionOnly) {
    struct Case {
        float horizontal, vertical;
        bool turns;
    };
    // (0.05, 0.05) moves (m = 0.1) but its target direction is too short to turn to.
    for (const Case& c : {Case{1, 0, true}, Case{0.05f, 0.05f, false}}) {
        SCOPED_TRACE(c.horizontal);
        Rig rig({FLAT, 0, -60});
        rig.Seconds(0.3f);
        rig.Axis(INC::CHAR_HORIZONTAL, c.horizontal);
        rig.Axis(INC::CHAR_VERTICAL, c.vertical);
        for (int i = 0; i < 60; ++i) {
            rig.Frames(1);
            rig.controller->UpdateTargetDirection(nullptr);
        }
        const float yaw = rig.player->GetTransform().EulerAngles().y;
        EXPECT_NEAR(yaw, c.turns ? 90.0f : 0.0f, c.turns ? 1.0f : 1e-3f);
        EXPECT_GT(rig.HorizontalSpeed(), 0.1f);
    }
}

TEST(TPControllerTurnTest, AirborneWithoutAirControlTheRotationTargetMovesButNotTheBody) {
    Rig rig({FLAT, 6, -60});
    rig.controller->AirControl(false);
    rig.Axis(INC::CHAR_HORIZONTAL, 1);
    for (int i = 0; i < 10; ++i) {
        rig.Frames(1);
        rig.controller->UpdateTargetDirection(nullptr);
    }
    ASSERT_FALSE(rig.controller->IsGrounded());
    EXPECT_NEAR(rig.controller->GetFreeRotation().EulerAngles().y, 90.0f, 0.5f);
    EXPECT_NEAR(rig.player->GetTransform().EulerAngles().y, 0.0f, 1e-3f);
}

TEST(TPControllerTurnTest, FollowingAnotherTransformTakesOnlyItsYaw) {
    Rig rig({FLAT, 0, -60}, LocomotionType::Strafe);
    engine::SceneObject& camera = rig.world.Scenes().ActiveScene().CreateObject("Camera");
    camera.GetTransform().SetRotation(Quaternion::Euler(30, 120, 0));
    for (int i = 0; i < 100; ++i)
        rig.controller->RotateWithAnotherTransform(&camera.GetTransform());
    const Vector3 euler = rig.player->GetTransform().EulerAngles();
    EXPECT_NEAR(euler.y, 120.0f, 0.1f);
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_EQ(rig.controller->GetTargetRotation(), rig.player->GetTransform().Rotation());

    // The target direction uses the flattened forward axis of the reference.
    rig.Axis(INC::CHAR_VERTICAL, 1);
    rig.Frames(1);
    rig.controller->UpdateTargetDirection(&camera.GetTransform());
    const Vector3 expected = Quaternion::Euler(30, 120, 0) * Vector3::forward;
    EXPECT_NEAR(rig.controller->GetTargetDirection().x, expected.x, 1e-4f);
    EXPECT_EQ(rig.controller->GetTargetDirection().y, 0.0f);
}

// --- Per-frame cost -----------------------------------------------------------------------------

TEST(TPControllerAllocationTest, TheControllersPerFrameWorkAllocatesNothing) {
    struct Case {
        const char* name;
        LocomotionType style;
        Vector3 start;
        bool sprint, crouch;
        // Where the character is moved after the warm-up, if anywhere.
        bool moved;
        Vector3 movedTo;
    };
    for (const Case& c :
         {Case{"strafe sprint", LocomotionType::Strafe, {FLAT, 0, -60}, true, false, false, {}},
          Case{"free crouch", LocomotionType::Free, {FLAT, 0, -60}, false, true, false, {}},
          Case{"falling", LocomotionType::Free, {FLAT, 30, -60}, false, false, false, {}},
          Case{"at a wall", LocomotionType::Strafe, {WALL, 0, 0}, false, false, false, {}},
          // The first thing ever found ahead in the air comes after the warm-up.
          Case{"falling, then a wall ahead",
               LocomotionType::Free,
               {FLAT, 30, -60},
               false,
               false,
               true,
               {WALL, 1.0f, 0.0f}}}) {
        SCOPED_TRACE(c.name);
        Rig rig(c.start, c.style);
        rig.Axis(INC::CHAR_VERTICAL, 1);
        rig.Axis(INC::CHAR_HORIZONTAL, 0.3f);
        if (c.sprint)
            rig.Press(INC::SPRINT);
        if (c.crouch)
            rig.Tap(INC::CROUCH);
        rig.Seconds(0.5f);
        if (c.moved)
            rig.Teleport(c.movedTo);
        tarnwick::test::StartCountingAllocations();
        for (int i = 0; i < 30; ++i) {
            rig.controller->OnPhysicsStep();
            rig.controller->OnFrame();
            rig.controller->OnAfterAnimation();
        }
        EXPECT_EQ(tarnwick::test::StopCountingAllocations(), 0u);
        if (c.moved) {
            EXPECT_FALSE(rig.controller->IsGrounded());
            EXPECT_FALSE(rig.controller->GetJumpFwdCondition());
        }
    }
}

}  // namespace
