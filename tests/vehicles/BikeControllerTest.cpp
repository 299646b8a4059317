/*
 * Rides a physics bike by writing throttle, brake and restart requests into its control record,
 * stepping the world, and reading back what the controller left on the body, wheel colliders and
 * wheel colours. Most tests call Ride first, which builds the scene and runs the step in which the
 * bike sets itself up; the fault tests damage the bike or its scene before that step. Where speed
 * or attitude must be exact, the body is placed in the air without gravity. Several tests add a
 * probe that runs after the bike within the same step.
 */
#include "game/vehicles/BikeController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/DebugLog.h"
#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicles/BikeKeyboardControl.h"
#include "game/vehicles/carScript.h"
#include "tests/vehicles/VehicleFixture.h"

using namespace engine;
using tarnwick::test::VehicleFixture;
using tarnwick::test::VehicleRegistry;

namespace {

// Runs after the bike's physics step in the same step (created later): what the bike left there,
// before the simulation moves it.
struct StepProbe : Component {
    std::function<void()> onStep;
    void OnPhysicsStep() override {
        if (onStep)
            onStep();
    }
};

// The three pointers stay null until Ride fills them, and the helpers below use the bike, so a
// test has to call Ride, or set them itself as the slope test does, before using either.
struct BikeControllerTest : VehicleFixture {
    BikeController* bike = nullptr;
    WheelCollider* front = nullptr;
    WheelCollider* rear = nullptr;

    void Ride(const Vector3& position = {0.0f, 0.42f, 0.0f},
              const Quaternion& rotation = Quaternion::identity) {
        Ground();
        Scenario();
        bike = &Bike(position, rotation);
        front = bike->coll_frontWheel.Get();
        rear = bike->coll_rearWheel.Get();
        // Set-up happens within a step, not when the component is added, so the bike is not ready
        // before this one.
        Steps(1);
        ASSERT_TRUE(bike->Ready());
    }
    // Lets the springs come back (the front one starts soft) and holds the bike still.
    void Settle() {
        hub->rearBrakeOn = true;
        Steps(80);
        hub->rearBrakeOn = false;
        // One more step lets the controller act on the released brake before a test reads the
        // bike.
        Steps(1);
    }
    // Reads a field by its registered name instead of through the class. It serves int fields
    // only, because the value is unpacked as an int.
    int Field(const char* name) {
        FieldValue v;
        std::string error;
        EXPECT_TRUE(VehicleRegistry().GetField(*bike, "BikeController", name, v, error)) << error;
        return *v.As<int>();
    }
    RigidBody& Body() { return *bike->m_body; }
    // Holds the bike at `kmh` along its forward axis in the air (no ground, no gravity).
    void Fly(float kmh) {
        Body().SetUseGravity(false);
        Body().SetPosition({0.0f, 50.0f, 0.0f});
        // Dividing by 3.6 turns km/h into m/s, so 30 becomes about 8.33. The velocity is set just
        // once, and tests that need a steady speed therefore call this again before each step.
        // Gravity stays off until a test turns it back on.
        Body().SetVelocity(bike->GetTransform().Forward() * (kmh / 3.6f));
        Body().SetAngularVelocity(Vector3::zero);
    }
    Color WheelColour(const Ref<SceneObject>& mesh) {
        return mesh->GetComponent<MeshRenderer>()->material->color;
    }
};

}  // namespace

TEST_F(BikeControllerTest, SetUpScalesTheTorquesReadsTheSpringsAndTheWheelbase) {
    Ride();
    // Set-up multiplies the configured figures in place, 100 to 3000 and 22 to 440, so later tests
    // compare wheel torques with the fields as they stand after scaling.
    EXPECT_FLOAT_EQ(bike->frontBrakePower, 100.0f * 30.0f);
    EXPECT_FLOAT_EQ(bike->EngineTorque, 22.0f * 20.0f);
    FieldValue v;
    std::string error;
    ASSERT_TRUE(VehicleRegistry().GetField(*bike, "BikeController", "baseDistance", v, error));
    EXPECT_FLOAT_EQ(*v.As<float>(), 1.5f);
    ASSERT_TRUE(
        VehicleRegistry().GetField(*bike, "BikeController", "normalRearSuspSpring", v, error));
    // The spring rate found on the rear wheel at set-up is stored as the normal value, to which
    // the rate returns after it has been raised.
    EXPECT_EQ(*v.As<int>(), 24000);
    EXPECT_EQ(Body().Interpolation(), RigidbodyInterpolation::Interpolate);
    // The centre of mass is the marker's, the inertia what the colliders gave.
    EXPECT_EQ(Body().CenterOfMass(), bike->CoM->LocalPosition());
}

TEST_F(BikeControllerTest, KeyboardThrottleAloneNeverReachesFullThrottleTheTwoKeyDoes) {
    Ride();
    scenario->AddComponent<BikeKeyboardControl>();
    input->KeyDown(KeyCode::W);
    float most = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        most = std::max(most, hub->Vertical);
        // Below full throttle the motor gives EngineTorque x throttle, never the x 1.2 boost.
        EXPECT_LE(rear->MotorTorque(), bike->EngineTorque * 0.9f);
    }
    // W alone tops out at about 0.899, just under the 0.9 used as the bound for the motor torque
    // above, so the branch for a throttle of exactly 1 is not reached.
    EXPECT_NEAR(most, 1.0f / 1.112f, 1e-4f);
    EXPECT_LT(most, 0.9f);
    input->KeyDown(KeyCode::Alpha2);
    Steps(2);
    EXPECT_EQ(hub->Vertical, 1.0f);
    // The boosted torque is 440 x 1.2 = 528, against at most 396 with W alone.
    EXPECT_FLOAT_EQ(rear->MotorTorque(), bike->EngineTorque * 1.2f);
    // Braking reads the raw axis value: -1 at full.
    input->KeyUp(KeyCode::Alpha2);
    input->KeyUp(KeyCode::W);
    input->KeyDown(KeyCode::S);
    // Forty steps give the axis time to reach its end. Unlike the throttle, the braking side is
    // not divided by 1.112.
    Steps(40);
    EXPECT_EQ(hub->Vertical, -1.0f);
}

TEST_F(BikeControllerTest, KeyboardKeysFillTheRecord) {
    Ride();
    scenario->AddComponent<BikeKeyboardControl>();
    struct Case {
        KeyCode key;
        // Takes the whole record, so a row can test whichever field its key fills, with a
        // tolerance where a value is built up in steps of 0.1.
        std::function<bool(const controlHub&)> check;
        const char* what;
    };
    const Case cases[] = {
        {KeyCode::X, [](const controlHub& h) { return h.rearBrakeOn; }, "X rear brake"},
        {KeyCode::R, [](const controlHub& h) { return h.restartBike; }, "R restart"},
        {KeyCode::RightShift, [](const controlHub& h) { return h.fullRestartBike; },
         "right Shift full restart"},
        {KeyCode::F,
         [](const controlHub& h) { return std::fabs(h.VerticalMassShift - 0.3f) < 1e-5f; },
         "F leans forward 0.1 per frame"},
        {KeyCode::V,
         [](const controlHub& h) { return std::fabs(h.VerticalMassShift + 0.3f) < 1e-5f; },
         "V leans back"},
        {KeyCode::E,
         [](const controlHub& h) { return std::fabs(h.HorizontalMassShift - 0.3f) < 1e-5f; },
         "E leans right"},
        {KeyCode::Q,
         [](const controlHub& h) { return std::fabs(h.HorizontalMassShift + 0.3f) < 1e-5f; },
         "Q leans left"},
    };
    for (const Case& c : cases) {
        input->KeyDown(c.key);
        // Three steps at 0.1 each build the lean of 0.3 that the table expects.
        Steps(3);
        EXPECT_TRUE(c.check(*hub)) << c.what;
        input->KeyUp(c.key);
        Steps(1);
        // One step after release, brakes, requests and leans must all be back at rest, or a key
        // would leak into the next row.
        EXPECT_FALSE(hub->rearBrakeOn || hub->restartBike || hub->fullRestartBike ||
                     hub->VerticalMassShift != 0.0f || hub->HorizontalMassShift != 0.0f)
            << c.what << " released";
    }
    // Leaning saturates at 1.
    input->KeyDown(KeyCode::F);
    // Without a limit, fifteen steps of 0.1 would reach 1.5.
    Steps(15);
    EXPECT_FLOAT_EQ(hub->VerticalMassShift, 1.0f);
    input->KeyUp(KeyCode::F);
    // Z toggles the stability mode per press; C asks for reverse in the frame it is pressed.
    input->KeyDown(KeyCode::Z);
    // Held for two steps, the key must still toggle just once; a toggle per step would have
    // switched the mode off again.
    Steps(2);
    EXPECT_TRUE(hub->ESPMode);
    input->KeyUp(KeyCode::Z);
    input->KeyDown(KeyCode::Z);
    Steps(1);
    EXPECT_FALSE(hub->ESPMode);
    input->KeyDown(KeyCode::C);
    world.Step(STEP);
    // The bike stood still in that frame's step: it took the request and cleared it... the record
    // keeps the key's state of this frame, so a press is seen once.
    Steps(1);
    EXPECT_FALSE(hub->reverse);
}

TEST_F(BikeControllerTest, RearSpringRelaxesBy500PerStepBelowFullThrottleAndNotAtFullThrottle) {
    Ride();
    Settle();
    const float normal = static_cast<float>(Field("normalRearSuspSpring"));
    EXPECT_EQ(rear->SuspensionSpring().spring, normal);
    auto setSpring = [&](float rate) {
        JointSpring s = rear->SuspensionSpring();
        s.spring = rate;
        rear->SetSuspensionSpring(s);
    };
    hub->Vertical = 0.5f;
    // 3000 above normal takes exactly six steps of 500 to work off.
    setSpring(normal + 3000.0f);
    for (int i = 1; i <= 6; ++i) {
        Steps(1);
        EXPECT_FLOAT_EQ(rear->SuspensionSpring().spring, normal + 3000.0f - 500.0f * i) << i;
    }
    // Further steps must leave the rate at normal and not go below it.
    Steps(3);
    EXPECT_FLOAT_EQ(rear->SuspensionSpring().spring, normal);
    // Full throttle: no relaxation; nose up the rate is set from the pitch instead.
    hub->Vertical = 1.0f;
    setSpring(normal + 3000.0f);
    float expected = 0.0f, got = 0.0f;
    auto& probe = SceneObject::Create("Probe").AddComponent<StepProbe>();
    probe.onStep = [&] {
        const float pitch = bike->GetTransform().EulerAngles().x;
        // Pitch is read as 0 to 360, so nose up shows as a large angle: 358 is 2 degrees up and
        // adds 2 x 500 = 1000 to the normal rate. The addition is capped at 20000, which is
        // reached at 40 degrees.
        expected = pitch > 200.0f ? std::min(normal + (360.0f - pitch) * 500.0f, normal + 20000.0f)
                                  : normal + 3000.0f;
        got = rear->SuspensionSpring().spring;
    };
    Steps(1);
    EXPECT_NEAR(got, expected, 1.0f);
    // One step of relaxation would have left normal + 2500, so this rules it out at full throttle.
    EXPECT_NE(got, normal + 2500.0f);
}

TEST_F(BikeControllerTest, ReverseEngagesOnlyAtStandstillAndTheRequestWaitsForIt) {
    Ride();
    Settle();
    // Held still in the air: the speed reads exactly 0.
    Fly(0.0f);
    hub->reverse = true;
    Steps(1);
    EXPECT_TRUE(bike->isReverseOn);
    // The bike clears the request once it has acted on it, so one request switches reverse once.
    EXPECT_FALSE(hub->reverse);
    // At standstill the reverse torque is -Vertical x EngineTorque / 10 ...
    hub->Vertical = 0.5f;
    Fly(0.0f);
    Steps(1);
    // With an EngineTorque of 440 this is -22.
    EXPECT_FLOAT_EQ(rear->MotorTorque(), -0.5f * bike->EngineTorque / 10.0f);
    // ... and fades to 0 as reverse speed builds (bikeSpeed x 50 against it).
    Fly(0.5f);
    Steps(1);
    // At 0.5 km/h the speed term is 25 against 22, which gives +3. The two cancel at 0.44 km/h, so
    // the backward drive works only at a crawl.
    EXPECT_FLOAT_EQ(rear->MotorTorque(), 0.5f * 50.0f - 0.5f * bike->EngineTorque / 10.0f);
    EXPECT_EQ(WheelColour(bike->meshRearWheel), Color::green);
    // A request while moving waits in the record until the bike stands still.
    hub->Vertical = 0.0f;
    hub->reverse = true;
    for (int i = 0; i < 10; ++i) {
        // The speed is set again before each step so that it stays at 20 throughout.
        Fly(20.0f);
        Steps(1);
    }
    EXPECT_TRUE(bike->isReverseOn);
    EXPECT_TRUE(hub->reverse);
    Fly(0.0f);
    Steps(1);
    EXPECT_FALSE(hub->reverse);
    // Reverse was already on, so the second request switches it off: a request toggles the state
    // rather than asking for one direction.
    EXPECT_FALSE(bike->isReverseOn);
}

TEST(BikeControllerSpeedTest, SpeedIsRoundedHalfToEvenOnTheTenths) {
    // The argument is the speed in tenths, rounded to a whole number and then divided by 10. 122.5
    // goes to the even 122 and gives 12.2, while 123.5 goes to 124 and gives 12.4; 122.51 is past
    // the half and goes up.
    EXPECT_FLOAT_EQ(BikeController::RoundSpeed(122.5f), 12.2f);
    EXPECT_FLOAT_EQ(BikeController::RoundSpeed(123.5f), 12.4f);
    EXPECT_FLOAT_EQ(BikeController::RoundSpeed(122.51f), 12.3f);
    EXPECT_FLOAT_EQ(BikeController::RoundSpeed(0.4f), 0.0f);
}

TEST_F(BikeControllerTest, FrontBrakeWithTheFrontWheelInTheAirCoastsAndRestoresTheSpring) {
    Ride();
    Settle();
    const float normalFront = static_cast<float>(Field("normalFrontSuspSpring"));
    EXPECT_EQ(front->SuspensionSpring().spring, normalFront);
    Fly(30.0f);
    Steps(2);
    // The wheel must be known to be off the ground first, because the brake behaves differently
    // once it is.
    ASSERT_TRUE(bike->IsFrontWheelInAir());
    hub->Vertical = -1.0f;
    for (int i = 0; i < 5; ++i) {
        Fly(30.0f);
        Steps(1);
        // Full brake input is ignored in the air: no torque, no change to the spring and no red
        // wheel.
        EXPECT_EQ(front->BrakeTorque(), 0.0f);
        EXPECT_EQ(front->SuspensionSpring().spring, normalFront);
        EXPECT_EQ(WheelColour(bike->meshFrontWheel), Color::black);
    }
    // On the ground the same input brakes: front red, then the spring drops to 0 on release.
    Body().SetUseGravity(true);
    Body().SetPosition({0.0f, 0.42f, 0.0f});
    Body().SetVelocity({0.0f, 0.0f, 30.0f / 3.6f});
    // The bike is back at riding height and gets a few steps for the front tyre to touch down,
    // after which the same input brakes.
    Steps(3);
    ASSERT_FALSE(bike->IsFrontWheelInAir());
    EXPECT_FLOAT_EQ(front->BrakeTorque(), bike->frontBrakePower);
    EXPECT_EQ(WheelColour(bike->meshFrontWheel), Color::red);
    hub->Vertical = 0.0f;
    Steps(1);
    // The drop to 0 and the first 500 of recovery fall in the same step, so the rate reads 500
    // here, and then grows by 500 a step.
    EXPECT_EQ(front->SuspensionSpring().spring, 500.0f);
    Steps(1);
    EXPECT_EQ(front->SuspensionSpring().spring, 1000.0f);
}

TEST_F(BikeControllerTest, RearBrakeGripLossIsCappedByTheSpeed) {
    Ride();
    Settle();
    struct Case {
        float kmh;
        float growth;  // per step
        float cap;
    };
    // At standstill the gain grows by 0.025 to 0.9, which takes 36 steps; at 150 km/h it grows by
    // 0.01 to 0.4, which takes 40. The 120 steps below reach the cap in both cases and show that
    // it holds.
    for (const Case c : {Case{0.0f, 0.025f, 0.9f}, Case{150.0f, 0.01f, 0.4f}}) {
        // Released first: the gain drains to 0.
        hub->rearBrakeOn = false;
        // The second case starts from the 0.9 left by the first, and forty released steps have to
        // bring it down to exactly 0.
        for (int i = 0; i < 40; ++i) {
            Fly(c.kmh);
            Steps(1);
        }
        ASSERT_EQ(bike->StiffPowerGain(), 0.0f);
        hub->rearBrakeOn = true;
        float last = 0.0f;
        for (int i = 0; i < 120; ++i) {
            Fly(c.kmh);
            Steps(1);
            ASSERT_EQ(bike->bikeSpeed, c.kmh);
            // Built from the value last read and not from a running sum, so rounding errors do not
            // pile up over the steps.
            const float expected = std::min(last + c.growth, c.cap);
            ASSERT_NEAR(bike->StiffPowerGain(), expected, 1e-4f) << c.kmh << " km/h, step " << i;
            last = bike->StiffPowerGain();
        }
        EXPECT_NEAR(bike->StiffPowerGain(), c.cap, 1e-5f);
        // The gain is taken from a stiffness of 1, which leaves 0.1 at standstill but 0.6 at 150
        // km/h: a fast bike keeps more of its grip under the rear brake.
        EXPECT_NEAR(rear->SidewaysFriction().stiffness, 1.0f - c.cap, 1e-5f);
        EXPECT_EQ(WheelColour(bike->meshRearWheel), Color::red);
    }
}

TEST_F(BikeControllerTest, FullRestartPutsTheBikeUprightAtTheStartInTheSameStep) {
    Ride({5.0f, 0.42f, 5.0f}, Quaternion::Euler(0.0f, 40.0f, 0.0f));
    // A roll of 85 degrees tips the bike over, so the restart has a crash to clear.
    Body().SetRotation(Quaternion::Euler(10.0f, 40.0f, 85.0f));
    Steps(30);
    ASSERT_TRUE(bike->crashed);
    Vector3 at;
    Quaternion turned;
    bool seen = false;
    auto& probe = SceneObject::Create("Probe").AddComponent<StepProbe>();
    probe.onStep = [&] {
        // Only the first step that carries the request is recorded. Reading after the step would
        // include the movement the simulation adds.
        if (!seen && hub->restartBike) {
            at = bike->GetTransform().Position();
            turned = bike->GetTransform().Rotation();
            seen = true;
        }
    };
    hub->restartBike = true;
    hub->fullRestartBike = true;
    Steps(1);
    ASSERT_TRUE(seen);
    // The start is a fixed place, not where the bike was created: it began at (5, 0.42, 5) with a
    // heading of 40 and ends at (0, 1.1, -11) with none.
    EXPECT_NEAR((at - Vector3(0.0f, 1.1f, -11.0f)).Magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(turned, Quaternion::identity), 0.0f, 1e-3f);
    EXPECT_FALSE(bike->crashed);
    EXPECT_EQ(Body().Velocity().z, 0.0f);
    // A crash moves the centre of mass, so a restart has to put it back at its normal height as
    // well as clear the flag.
    EXPECT_EQ(bike->CoM->LocalPosition(), Vector3(0.0f, bike->normalCoM, 0.0f));
    // A plain restart keeps the place and the heading, lifted 0.1 m per step held.
    hub->fullRestartBike = false;
    hub->restartBike = false;
    Steps(50);
    Body().SetRotation(Quaternion::Euler(0.0f, 70.0f, 80.0f));
    Steps(5);
    ASSERT_TRUE(bike->crashed);
    const Vector3 before = bike->GetTransform().Position();
    hub->restartBike = true;
    Steps(1);
    hub->restartBike = false;
    EXPECT_FALSE(bike->crashed);
    // The heading of 70 survives while the roll of 80 is taken out. The tolerances allow for the
    // movement simulated within the step.
    EXPECT_NEAR(bike->GetTransform().EulerAngles().y, 70.0f, 0.5f);
    EXPECT_NEAR(bike->GetTransform().EulerAngles().z, 0.0f, 0.5f);
    EXPECT_NEAR(bike->GetTransform().Position().x, before.x, 0.05f);
}

TEST_F(BikeControllerTest, RollingOrPitchingIntoTheBandsIsACrash) {
    Ride();
    struct Case {
        Vector3 euler;
        bool crash;
        const char* what;
    };
    // Angles are read as 0 to 360, so a lean of -80 appears as 280. Both signs are listed because
    // left and right, or down and up, fall into different bands.
    const Case cases[] = {
        {{0, 0, 80}, true, "leaning 80 right"},     {{0, 0, -80}, true, "leaning 80 left"},
        {{75, 0, 0}, true, "pitched 75 nose down"}, {{-75, 0, 0}, true, "pitched 75 nose up"},
        {{0, 0, 30}, false, "leaning 30"},          {{-40, 0, 0}, false, "a 40 degree wheelie"},
    };
    for (const Case& c : cases) {
        // Clears the crash left by the row before, so each row starts from a bike that is upright
        // and not crashed.
        hub->restartBike = true;
        Steps(1);
        hub->restartBike = false;
        // High up and without gravity nothing touches the bike, so the angle set here is the one
        // the controller judges in the next step.
        Body().SetUseGravity(false);
        Body().SetPosition({0.0f, 20.0f, 0.0f});
        Body().SetRotation(Quaternion::Euler(c.euler));
        Steps(1);
        EXPECT_EQ(bike->crashed, c.crash) << c.what;
        if (c.crash) {
            // A crash exchanges the centre of mass for the height set aside for it and lowers the
            // angular drag. Code that reads either while the bike is down must not expect the
            // riding values.
            EXPECT_EQ(bike->CoM->LocalPosition(), Vector3(0.0f, bike->CoMWhenCrahsed, 0.0f))
                << c.what;
            EXPECT_FLOAT_EQ(Body().AngularDrag(), 0.01f) << c.what;
            // Crashed: no drive.
            hub->Vertical = 1.0f;
            Steps(1);
            EXPECT_EQ(rear->MotorTorque(), 0.0f) << c.what;
            hub->Vertical = 0.0f;
        }
        // Gravity and riding height return before the next row, whose restart runs a step near the
        // ground.
        Body().SetUseGravity(true);
        Body().SetPosition({0.0f, 0.42f, 0.0f});
        Body().SetRotation(Quaternion::identity);
    }
}

TEST_F(BikeControllerTest, GearsShiftUpAsTheBikeSpeedsUpAndDownAsItSlows) {
    Ride();
    Settle();
    hub->Vertical = 0.85f;  // keyboard-like throttle, no wheelie
    // The gear once a second: it climbs as the speed does.
    std::vector<int> gears;
    std::vector<float> speeds;
    for (int i = 0; i < 550; ++i) {
        Steps(1);
        // Steps 49, 99 and so on up to 549, which makes eleven samples.
        if (i % 50 == 49) {
            gears.push_back(bike->CurrentGear);
            speeds.push_back(bike->bikeSpeed);
        }
        ASSERT_FALSE(bike->crashed)
            << "step " << i << " " << bike->GetTransform().EulerAngles() << " " << bike->bikeSpeed;
    }
    EXPECT_EQ(gears.front(), 0);
    EXPECT_GE(gears.back(), 2);
    EXPECT_GT(speeds.back(), 55.0f);
    for (std::size_t i = 1; i < gears.size(); ++i) {
        // Gears must not drop between samples on the way up, and the speed has to rise strictly,
        // so hunting between two gears that shows in the samples would fail.
        EXPECT_GE(gears[i], gears[i - 1]) << "second " << i;
        EXPECT_GT(speeds[i], speeds[i - 1]) << "second " << i;
    }
    EXPECT_LE(bike->EngineRPM, bike->MaxEngineRPM);
    const int highest = bike->CurrentGear;
    // A negative value brakes. At 0.4 of the full amount the bike slows gradually enough for its
    // downshifts to be sampled.
    hub->Vertical = -0.4f;
    // Starts with the highest gear, so the first sample taken while slowing is compared with
    // something too.
    std::vector<int> down{highest};
    // The loop ends when the speed reads 0, and 1500 steps bound it in case the bike does not
    // stop.
    for (int i = 0; i < 1500 && bike->bikeSpeed > 0.0f; ++i) {
        Steps(1);
        if (i % 25 == 24)
            down.push_back(bike->CurrentGear);
    }
    EXPECT_EQ(bike->CurrentGear, 0);
    for (std::size_t i = 1; i < down.size(); ++i)
        EXPECT_LE(down[i], down[i - 1]);
}

TEST_F(BikeControllerTest, WheelColoursShowThrottleAndBrakes) {
    Ride();
    Steps(20);
    hub->Vertical = 0.5f;
    Steps(1);
    EXPECT_EQ(WheelColour(bike->meshRearWheel), Color::green);
    // The drive goes to the rear wheel, so the front stays black under throttle.
    EXPECT_EQ(WheelColour(bike->meshFrontWheel), Color::black);
    hub->Vertical = 0.0f;
    hub->rearBrakeOn = true;
    Steps(1);
    EXPECT_EQ(WheelColour(bike->meshRearWheel), Color::red);
    hub->rearBrakeOn = false;
    Steps(1);
    // With neither throttle nor brake the colour falls back to black: it follows the controls of
    // the current step.
    EXPECT_EQ(WheelColour(bike->meshRearWheel), Color::black);
}

TEST_F(BikeControllerTest, FullThrottleLiftsTheFrontAndTheFrontBrakePitchesItOntoTheFront) {
    Ride();
    Steps(25);
    // Full throttle: the centre of mass goes behind the rear axle and the bike wheelies.
    hub->Vertical = 1.0f;
    float most = 0.0f;
    // Stops at a crash, since a bike that goes over backwards gives no more useful angles; the
    // highest lift so far is kept.
    for (int i = 0; i < 150 && !bike->crashed; ++i) {
        Steps(1);
        const float pitch = bike->GetTransform().EulerAngles().x;
        // Nose up reads just below 360, so 345 counts as a lift of 15 degrees.
        if (pitch > 180.0f)
            most = std::max(most, 360.0f - pitch);
    }
    EXPECT_GT(most, 10.0f) << "a wheelie";
    // Let it down, ride on, then the full front brake pitches it onto the front wheel.
    hub->Vertical = 0.0f;
    // The restart sets the bike level again and clears a crash if the wheelie ended in one. It
    // also lifts the bike, hence the 40 steps to settle.
    hub->restartBike = true;
    Steps(1);
    hub->restartBike = false;
    Steps(40);
    // 14 m/s is about 50 km/h.
    Body().SetVelocity(bike->GetTransform().Forward() * 14.0f);
    Steps(1);
    hub->Vertical = -1.0f;
    float nose = 0.0f, shift = 0.0f;
    for (int i = 0; i < 120 && bike->bikeSpeed > 0.5f; ++i) {
        Steps(1);
        const float pitch = bike->GetTransform().EulerAngles().x;
        if (pitch < 180.0f)
            nose = std::max(nose, pitch);
        WheelHit frontHit, rearHit;
        // The loads are compared only while both wheels touch the ground. The floor of 1 under the
        // rear force keeps a nearly unloaded rear wheel from dividing by almost zero.
        if (front->GetGroundHit(frontHit) && rear->GetGroundHit(rearHit))
            shift = std::max(shift, frontHit.force / std::max(rearHit.force, 1.0f));
    }
    // The tyre slides at 0.8 g of the front's load: the weight goes forward and the nose dips on
    // the fork (the rear cannot lift at that: the centre of mass sits far behind the front axle).
    EXPECT_GT(nose, 1.0f) << "the nose dips";
    EXPECT_GT(shift, 1.6f) << "the front carries the weight";
}

TEST_F(BikeControllerTest, ParkedOnA10DegreeSlopeWithTheRearBrakeItStaysPut) {
    const Quaternion tilt = Quaternion::Euler(10.0f, 0.0f, 0.0f);  // downhill towards +Z
    // Ride would lay flat ground, so this test builds its own scene. Ground, position and rotation
    // share one tilt, which puts the bike 0.45 above the slope, measured square to it.
    Ground(tilt);
    Scenario();
    bike = &Bike(tilt * Vector3(0.0f, 0.45f, 0.0f), tilt);
    rear = bike->coll_rearWheel.Get();
    hub->rearBrakeOn = true;
    // Two seconds for the springs to settle. The movement is measured from the place reached after
    // that, so sinking onto the wheels does not count as creeping.
    Run(2.0f);
    ASSERT_FALSE(bike->crashed);
    const Vector3 held = bike->GetTransform().Position();
    Run(10.0f);
    EXPECT_LT((bike->GetTransform().Position() - held).Magnitude(), 0.01f);
}

// One way to leave a bike unable to ride. The text is what the error must contain, and it also
// names the test case.
struct BikeFault {
    const char* what;
    // A plain function pointer, which the table's lambdas convert to because they capture nothing.
    void (*breakIt)(BikeController& bike);
    bool withScenario;
    // Has an effect only together with withScenario, because the hub is added to the scenario
    // object.
    bool withHub;
};

// The first two rows leave the bike itself alone, as their fault is in the scene. The others have
// a complete scene and damage a single thing on the bike.
const BikeFault BIKE_FAULTS[] = {
    {"no object named \"gameScenario\"", [](BikeController&) {}, false, false},
    {"has no controlHub", [](BikeController&) {}, true, false},
    {"GearRatio is empty", [](BikeController& b) { b.GearRatio.clear(); }, true, true},
    {"CurrentGear 7 is outside GearRatio", [](BikeController& b) { b.CurrentGear = 7; }, true,
     true},
    {"CoM (centre-of-mass marker)", [](BikeController& b) { b.CoM.Reset(); }, true, true},
    {"coll_rearWheel", [](BikeController& b) { b.coll_rearWheel.Reset(); }, true, true},
    {"coll_frontWheel", [](BikeController& b) { b.coll_frontWheel.Reset(); }, true, true},
};

// Named by what is missing, so the cases keep their names from run to run.
void PrintTo(const BikeFault& fault, std::ostream* out) {
    *out << fault.what;
}

// Built on the plain vehicle fixture, because Ride asserts that the bike is ready, which must not
// happen here.
struct BikeFaultTest : VehicleFixture, ::testing::WithParamInterface<BikeFault> {};

TEST_P(BikeFaultTest, OneErrorNamingTheBikeAndWhatIsMissingAndTheBikeStaysInert) {
    const BikeFault& c = GetParam();
    // Capturing begins before the scene is built, so an error logged at any point from then on is
    // counted.
    LogCapture log;
    Ground();
    controlHub* caseHub = nullptr;
    if (c.withScenario) {
        SceneObject& o = SceneObject::Create("gameScenario");
        if (c.withHub)
            caseHub = &o.AddComponent<controlHub>();
    }
    BikeController& bike = Bike();
    // The fault must be in place before the first step, where the bike checks what it needs.
    c.breakIt(bike);
    if (caseHub)
        caseHub->Vertical = 1.0f;
    const Vector3 start = bike.GetTransform().Position();
    // Thirty steps against one expected error show that the fault is reported once and not in each
    // step.
    Steps(30);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("BikeController on \"Motorbike\" cannot ride")) << c.what;
    EXPECT_TRUE(log.Contains(c.what)) << c.what;
    EXPECT_FALSE(bike.Ready());
    EXPECT_EQ(bike.EngineRPM, 0.0f);
    // Some rows remove this very wheel, so the reference is tested before use.
    if (bike.coll_rearWheel) {
        EXPECT_EQ(bike.coll_rearWheel->MotorTorque(), 0.0f);
    }
    // Only the forward axis is compared, as the bike may still sink or settle. With full throttle
    // asked for wherever there is a hub, standing still means that the drive is off.
    EXPECT_LT(std::fabs(bike.GetTransform().Position().z - start.z), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Faults, BikeFaultTest, ::testing::ValuesIn(BIKE_FAULTS));

TEST_F(BikeControllerTest, AGearMovedOutOfRangeWhileRidingStopsTheBikeWithOneError) {
    Ride();
    LogCapture log;
    // The gear is checked while riding as well as at set-up. The first step logs the error and
    // takes the bike out of service, so the other four add nothing.
    bike->CurrentGear = -1;
    Steps(5);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("CurrentGear -1"));
    EXPECT_FALSE(bike->Ready());
}

TEST_F(BikeControllerTest, CarScriptDrivesBothRearWheelsOnceSpaceIsPressed) {
    Ground();
    auto& car = SceneObject::Create("Car");
    auto& rr = SceneObject::Create("RR").AddComponent<WheelCollider>();
    auto& rl = SceneObject::Create("RL").AddComponent<WheelCollider>();
    auto& script = car.AddComponent<carScript>();
    script.wheelRR.Reset(&rr);
    script.wheelRL.Reset(&rl);
    script.enginePower = 400;
    Steps(3);
    // No torque until the key is pressed, even though the power is already set.
    EXPECT_EQ(rr.MotorTorque(), 0.0f);
    input->KeyDown(KeyCode::Space);
    Steps(1);
    // The key is up again for the last five steps, so the torque read below proves that one press
    // is remembered.
    input->KeyUp(KeyCode::Space);
    Steps(5);
    EXPECT_TRUE(script.Going());
    // Each wheel gets the full 400; the power is not split between them.
    EXPECT_EQ(rr.MotorTorque(), 400.0f);
    EXPECT_EQ(rl.MotorTorque(), 400.0f);
}
