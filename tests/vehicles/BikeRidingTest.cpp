// The motorbike ridden as a player rides it, on the real wheel colliders and ground wide enough
// for a top-speed run: standing still, reverse from standstill, throttle through the gears with
// steering, the full-throttle wheelie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/vehicles/BikeController.h"
#include "tests/vehicles/VehicleFixture.h"

using namespace engine;
using tarnwick::test::VehicleFixture;

namespace {

constexpr float KEYBOARD_THROTTLE = 1.0f / 1.112f;  // W held
constexpr float STEPS_PER_SECOND = 50.0f;

struct BikeRidingTest : VehicleFixture {
    BikeController* bike = nullptr;

    // Dropped 10 cm onto a flat runway 2 km long and 200 m wide, as the Bike scene drops it at
    // the start. The runway is laid in 100 m slabs, the size of a track's floor (the ray test
    // the engine's queries make is much coarser on one huge box).
    void Ride() {
        for (int i = 0; i < 20; ++i) {
            for (int j = 0; j < 2; ++j) {
                auto& o = SceneObject::Create("Ground");
                o.GetTransform().SetPosition({-50.0f + 100.0f * static_cast<float>(j), -0.5f,
                                              -950.0f + 100.0f * static_cast<float>(i)});
                o.AddComponent<BoxCollider>().SetSize({100.0f, 1.0f, 100.0f});
            }
        }
        Scenario();
        bike = &Bike({0.0f, 0.52f, -980.0f});
        Steps(1);
        ASSERT_TRUE(bike->Ready());
    }
    RigidBody& Body() { return *bike->m_body; }
    // Degrees off upright (roll or pitch), folded into [0, 180].
    static float Tilt(float degrees) { return degrees > 180.0f ? 360.0f - degrees : degrees; }
    float Roll() { return Tilt(bike->GetTransform().LocalEulerAngles().z); }
    // Heading, degrees right of +Z.
    float Yaw() {
        const Vector3 f = bike->GetTransform().Forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }
    // A rider keeping the bike on the runway's centre line, gently.
    void KeepToTheCentre() {
        const float x = bike->GetTransform().Position().x;
        const float wanted = std::clamp(-x * 1.0f, -20.0f, 20.0f);
        hub->Horizontal = std::clamp((wanted - Yaw()) / 10.0f, -1.0f, 1.0f);
    }
    // Steps until `done` or `seconds` pass, kept to the centre line unless `hold` is set; the
    // worst roll on the way.
    template <typename Done>
    float RideUntil(float seconds, Done done, bool hold = false) {
        float worst = 0.0f;
        for (int i = 0; i < static_cast<int>(seconds * STEPS_PER_SECOND) && !done(); ++i) {
            if (!hold)
                KeepToTheCentre();
            Steps(1);
            worst = std::max(worst, Roll());
        }
        return worst;
    }
};

}  // namespace

TEST_F(BikeRidingTest, AStandingBikeSettlesToAReadingOfZeroAndStaysThere) {
    Ride();
    Run(1.5f);
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        ASSERT_EQ(bike->bikeSpeed, 0.0f) << "step " << i;
    }
    EXPECT_LT(Body().Velocity().Magnitude(), 0.002f);
    EXPECT_LT(Body().AngularVelocity().Magnitude(), 0.002f);
}

TEST_F(BikeRidingTest, ReverseEngagesFromStandstillOnTheGroundAndBacksTheBikeUp) {
    Ride();
    Run(1.5f);
    hub->reverse = true;
    Steps(1);
    EXPECT_TRUE(bike->isReverseOn);
    EXPECT_FALSE(hub->reverse);
    const float z = bike->GetTransform().Position().z;
    hub->Vertical = KEYBOARD_THROTTLE;
    Run(3.0f);
    EXPECT_LT(bike->GetTransform().Position().z, z - 0.1f);
    EXPECT_GT(bike->bikeSpeed, 0.0f);
    EXPECT_LT(bike->bikeSpeed, 1.0f);  // a walking crawl: the reverse torque fades by 1 km/h
    // Stopped again, the next request goes forward.
    hub->Vertical = 0.0f;
    Run(1.5f);
    hub->reverse = true;
    Steps(1);
    EXPECT_FALSE(bike->isReverseOn);
}

// Near the top of each gear (the shift points are about 40, 60, 80, 97 and 112 km/h), and at
// top speed, the steering is held full over, right and left in turn: the bike leans into the
// turn and stays on its wheels.
TEST_F(BikeRidingTest, OnTheKeyboardThrottleItStaysUprightThroughEveryGearWithFullSteering) {
    Ride();
    Run(1.0f);
    hub->Vertical = KEYBOARD_THROTTLE;
    const float marks[] = {37.0f, 57.0f, 77.0f, 94.0f, 108.0f, 0.0f};  // 0: top speed
    int turn = 0, lowestGear = 99, highestGear = 0;
    for (float mark : marks) {
        if (mark > 0.0f) {
            RideUntil(60.0f, [&] { return bike->bikeSpeed >= mark; });
        } else {
            // Top speed: it gains less than 1 km/h in 3 s.
            for (float before = -10.0f; bike->bikeSpeed > before + 1.0f;) {
                before = bike->bikeSpeed;
                RideUntil(3.0f, [] { return false; });
            }
        }
        const float speed = bike->bikeSpeed;
        lowestGear = std::min(lowestGear, bike->CurrentGear);
        // Full over for three seconds, or until it has turned 45 degrees off the runway.
        hub->Horizontal = turn++ % 2 == 0 ? 1.0f : -1.0f;
        const float worst = RideUntil(
            3.0f, [&] { return std::fabs(Yaw()) > 45.0f; }, /*hold=*/true);
        highestGear = std::max(highestGear, bike->CurrentGear);
        RideUntil(3.0f, [] { return false; });
        ASSERT_FALSE(bike->crashed) << "turning at " << speed << " km/h";
        EXPECT_LT(worst, 50.0f) << "turning at " << speed << " km/h";
        EXPECT_GT(worst, 3.0f) << "it leans into the turn at " << speed << " km/h";
        EXPECT_GT(bike->GetTransform().Position().y, 0.3f);  // still on the runway
        if (mark == 0.0f) {
            EXPECT_GT(speed, 105.0f);
        }
    }
    EXPECT_EQ(lowestGear, 0);
    EXPECT_GE(highestGear, static_cast<int>(bike->GearRatio.size()) - 2);
}

TEST_F(BikeRidingTest, FullThrottleWheeliesForwardAndTheBikeComesDownWhenItIsReleased) {
    Ride();
    Run(1.0f);
    hub->Vertical = 1.0f;  // the 2 key
    float highest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        highest = std::max(highest, Tilt(bike->GetTransform().LocalEulerAngles().x));
    }
    EXPECT_FALSE(bike->crashed);
    EXPECT_GT(highest, 10.0f);             // the front is up
    EXPECT_GT(Body().Velocity().z, 5.0f);  // and it drives forwards on the rear wheel
    EXPECT_GT(bike->GetTransform().LocalEulerAngles().x, 180.0f);  // nose up, not down
    hub->Vertical = KEYBOARD_THROTTLE;
    Run(3.0f);
    EXPECT_FALSE(bike->crashed);
    EXPECT_LT(Tilt(bike->GetTransform().LocalEulerAngles().x), 3.0f);
    EXPECT_TRUE(bike->coll_frontWheel->IsGrounded());
}
