/*
 * Checks how HeliMovement turns the stick values of two pads into lift, pitch and yaw on a rigid
 * body, by stepping a small simulated world and reading the results back. A test builds its
 * helicopter, writes stick values straight into the pads, steps the world and then compares. Lift
 * is read from the component's speed, turning from the body's angular velocity. The multi-pad
 * variant and the helicopter with no body are put together by hand instead of through the
 * fixture's builder.
 */
#include "game/vehicles/HeliMovement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/DebugLog.h"
#include "game/vehicles/HeliMovement_MultiplePads.h"
#include "game/vehicles/MultiplePads.h"
#include "game/vehicles/Pad.h"
#include "tests/vehicles/VehicleFixture.h"

using namespace engine;
using tarnwick::test::VehicleFixture;

namespace {

struct HeliMovementTest : VehicleFixture {
    Pad* left = nullptr;
    Pad* right = nullptr;

    // A bare body (1 m cube, 1.5 kg) with HeliMovement and two pads, in the air.
    HeliMovement& Heli(bool gravity = true) {
        auto& o = SceneObject::Create("Heli");
        o.GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
        o.AddComponent<BoxCollider>();
        auto& rb = o.AddComponent<RigidBody>();
        rb.SetMass(1.5f);
        rb.SetUseGravity(gravity);
        // Drag would damp the spin, and the torque tests compare angular velocities after a step.
        rb.SetAngularDrag(0.0f);
        auto& heli = o.AddComponent<HeliMovement>();
        // Each call overwrites left and right, so the stick of one helicopter has to be set before
        // the next Heli() call; after that the pointers reach only the newest one's pads.
        left = &SceneObject::Create("Left").AddComponent<Pad>();
        right = &SceneObject::Create("Right").AddComponent<Pad>();
        heli.leftPad.Reset(left);
        heli.rightPad.Reset(right);
        heli.limAngleX = 25.0f;
        heli.limitAngleZ = 25.0f;
        return heli;
    }
    // The lookup is dereferenced unchecked, so the component's object must carry a RigidBody.
    RigidBody& Body(Component& c) { return *c.GetSceneObject().GetComponent<RigidBody>(); }
};

}  // namespace

TEST_F(HeliMovementTest, LiftStartsClampedAt15AndFallsTo0After150StepsOfFullDown) {
    HeliMovement& heli = Heli();
    EXPECT_EQ(heli.speed, 50.0f);
    Steps(1);
    EXPECT_EQ(heli.speed, 15.0f);
    Steps(20);
    EXPECT_EQ(heli.speed, 15.0f);
    right->Y = -1.0f;
    // Full down takes 0.1 off per step: 15 - 140 * 0.1 = 1, and ten steps more reach 0.
    Steps(140);
    EXPECT_NEAR(heli.speed, 1.0f, 1e-3f);
    Steps(10);
    EXPECT_NEAR(heli.speed, 0.0f, 1e-3f);
    // Without a floor these five steps would end near -0.5. They also use up any rounding left
    // from the repeated subtraction, so the exact comparison with 0 can hold.
    Steps(5);
    EXPECT_EQ(heli.speed, 0.0f);
    // And back up, to the clamp.
    right->Y = 1.0f;
    Steps(300);
    EXPECT_EQ(heli.speed, 15.0f);
}

TEST_F(HeliMovementTest, TheMultiPadVariantStartsAtFiveAndKeepsIt) {
    auto& o = SceneObject::Create("Heli");
    o.AddComponent<BoxCollider>();
    o.AddComponent<RigidBody>().SetUseGravity(false);
    auto& heli = o.AddComponent<HeliMovement_MultiplePads>();
    auto& pads = SceneObject::Create("Pads").AddComponent<MultiplePads>();
    heli.pads.Reset(&pads);
    // With the stick untouched the lift must hold at 5, not jump to the clamp as it does in the
    // test above.
    Steps(30);
    EXPECT_EQ(heli.speed, 5.0f);
    pads.Y_R = 1.0f;
    Steps(200);
    EXPECT_EQ(heli.speed, 15.0f);
}

TEST_F(HeliMovementTest, LiftPushesAlongTheBodysUpAndSpinsTheRotor) {
    HeliMovement& heli = Heli(false);
    auto& rotor = SceneObject::Create("Rotor");
    rotor.GetTransform().SetParent(&heli.GetTransform(), false);
    heli.helix.Reset(&rotor.GetTransform());
    Steps(1);
    // 15 N on 1.5 kg: 10 m/s^2 upwards.
    EXPECT_NEAR(Body(heli).Velocity().y, 10.0f * STEP, 1e-3f);
    // One step turns the rotor by 10 * 15 * 0.02 = 3 degrees.
    EXPECT_NEAR(heli.Angle(), 10.0f * 15.0f * STEP, 1e-4f);
    const Quaternion expected = Quaternion::Euler(-90.0f, heli.Angle(), 0.0f);
    EXPECT_NEAR(Quaternion::Angle(rotor.GetTransform().LocalRotation(), expected), 0.0f, 1e-3f);
}

TEST_F(HeliMovementTest, PastThePitchLimitAConstantRestoringTorqueActsWhateverTheStick) {
    // Two helicopters pitched 40 degrees nose down (limit 25), sticks full either way.
    HeliMovement* helis[2];
    const float sticks[2] = {1.0f, -1.0f};
    for (int k = 0; k < 2; ++k) {
        helis[k] = &Heli(false);
        // Heli() creates every body at the same point, so they are moved 10 m apart before the
        // first step to keep the 1 m cubes from colliding.
        helis[k]->GetTransform().SetPositionAndRotation({10.0f * k, 20.0f, 0.0f},
                                                        Quaternion::Euler(40.0f, 0.0f, 0.0f));
        left->X = sticks[k];
    }
    // A third inside the limit, where the stick works.
    HeliMovement& inside = Heli(false);
    inside.GetTransform().SetPosition({-10.0f, 20.0f, 0.0f});
    left->X = -1.0f;
    Steps(1);
    float turned[2] = {};
    for (int k = 0; k < 2; ++k) {
        const Vector3 w = Body(*helis[k]).AngularVelocity();
        // About the body's right axis, negative: the nose comes up.
        turned[k] = Vector3::Dot(w, helis[k]->GetTransform().Right());
        EXPECT_LT(turned[k], 0.0f);
        EXPECT_NEAR(w.y, 0.0f, 1e-5f);
    }
    // Opposite sticks must give the same turn rate; any stick input still acting past the limit
    // would separate the two.
    EXPECT_FLOAT_EQ(turned[0], turned[1]);
    EXPECT_GT(Vector3::Dot(Body(inside).AngularVelocity(), inside.GetTransform().Right()), 0.0f);
}

TEST_F(HeliMovementTest, YawTurnsOneWayWhenLimitedAndTheOtherInFreeMode) {
    HeliMovement& limited = Heli(false);
    right->X = 1.0f;
    HeliMovement& free = Heli(false);
    free.GetTransform().SetPosition({10.0f, 20.0f, 0.0f});
    free.applyLimitAngles = false;
    right->X = 1.0f;
    Steps(1);
    EXPECT_LT(Body(limited).AngularVelocity().y, 0.0f);
    EXPECT_GT(Body(free).AngularVelocity().y, 0.0f);
    // Free mode flips the direction of the yaw but keeps its strength.
    EXPECT_NEAR(Body(free).AngularVelocity().y, -Body(limited).AngularVelocity().y, 1e-4f);
}

TEST_F(HeliMovementTest, AHeliWithoutARigidBodySaysSoOnce) {
    LogCapture log;
    auto& o = SceneObject::Create("Broken Heli");
    auto& heli = o.AddComponent<HeliMovement>();
    Steps(5);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Broken Heli"));
    // Still the initial 50: without a body, even the clamp to 15 is not applied.
    EXPECT_EQ(heli.speed, 50.0f);
}
