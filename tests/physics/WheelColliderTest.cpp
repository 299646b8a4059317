#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/physics/PhysicsFixture.h"

using namespace engine;
using tarnwick::test::PhysicsFixture;

namespace {

struct WheelColliderTest : PhysicsFixture {
    std::vector<WheelCollider*> wheels;

    // A body with wheels at the given local points (metres), standing at `position`.
    RigidBody& Vehicle(const Vector3& position, const Quaternion& rotation, const Vector3& size,
                       float mass, const std::vector<Vector3>& wheelPoints, float radius) {
        auto& root = Object("Vehicle", position, rotation);
        root.AddComponent<BoxCollider>().SetSize(size);
        auto& body = root.AddComponent<RigidBody>();
        body.SetMass(mass);
        for (std::size_t i = 0; i < wheelPoints.size(); ++i) {
            auto& w = Object("Wheel" + std::to_string(i), Vector3::zero);
            w.GetTransform().SetParent(&root.GetTransform(), false);
            w.GetTransform().SetLocalPosition(wheelPoints[i]);
            auto& wheel = w.AddComponent<WheelCollider>();
            wheel.SetRadius(radius);
            wheels.push_back(&wheel);
        }
        return body;
    }
    void Brake(float torque) {
        for (WheelCollider* w : wheels)
            w->SetBrakeTorque(torque);
    }
};

TEST_F(WheelColliderTest, CarOnARampHoldsWithTheBrakeAndRollsWithout) {
    const Quaternion tilt = Quaternion::Euler(10, 0, 0);  // downhill towards +Z
    auto& ramp = Object("Ramp", Vector3::zero, tilt).AddComponent<BoxCollider>();
    ramp.SetSize({60, 1, 60});
    const Vector3 up = tilt * Vector3::up;
    auto& car = Vehicle(
        up * 1.4f, tilt, {1.8f, 0.5f, 4.0f}, 1200.0f,
        {{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}},
        0.35f);
    Brake(3000.0f);
    Run(1.5f);
    for (WheelCollider* w : wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_GT(hit.force, 1000.0f);
        EXPECT_NEAR(w->SprungMass(), 300.0f, 1.0f);
        EXPECT_EQ(hit.collider.Get(), &ramp);
        EXPECT_NEAR((hit.normal - up).Magnitude(), 0.0f, 1e-3f);
        EXPECT_NEAR((hit.forwardDir - tilt * Vector3::forward).Magnitude(), 0.0f, 1e-3f);
    }
    const Vector3 held = car.Position();
    Run(3.0f);
    EXPECT_LT((car.Position() - held).Magnitude(), 0.05f);
    EXPECT_NEAR(wheels[0]->Rpm(), 0.0f, 1.0f);
    // Settled on the brakes, the tyres grip: slips well inside the curves' extremum.
    for (WheelCollider* w : wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_LT(std::fabs(hit.forwardSlip), w->ForwardFriction().extremumSlip);
        EXPECT_LT(std::fabs(hit.sidewaysSlip), w->SidewaysFriction().extremumSlip);
    }
    Brake(0.0f);
    Run(3.0f);
    const Vector3 rolled = car.Position() - held;
    EXPECT_GT(rolled.z, 3.0f);
    EXPECT_LT(std::fabs(rolled.x), 0.3f);
    EXPECT_GT(wheels[0]->Rpm(), 50.0f);  // the wheels roll with it
    // The visible wheel sits on the ramp below its mount.
    Vector3 p;
    Quaternion q;
    wheels[0]->GetWorldPose(p, q);
    WheelHit hit;
    ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
    EXPECT_NEAR((p - hit.point).Magnitude(), 0.35f, 0.02f);
}

TEST_F(WheelColliderTest, TwoWheelerWithLowCentreOfMassIsRideable) {
    Ground({200, 1, 200});
    auto& bike = Vehicle({0, 0.9f, 0}, Quaternion::identity, {0.3f, 0.5f, 1.6f}, 200.0f,
                         {{0, -0.35f, 0.7f}, {0, -0.35f, -0.7f}}, 0.3f);
    bike.SetCenterOfMass({0, -1.2f, 0});  // below the ground contact: it hangs like a pendulum
    WheelCollider& front = *wheels[0];
    WheelCollider& rear = *wheels[1];
    Run(1.0f);
    EXPECT_GT((bike.Rotation() * Vector3::up).y, 0.99f);
    rear.SetMotorTorque(200.0f);
    Run(4.0f);
    EXPECT_GT(bike.Velocity().z, 3.0f);
    EXPECT_GT((bike.Rotation() * Vector3::up).y, 0.95f);
    EXPECT_LT(std::fabs(bike.Position().x), 0.5f);
    // Steer: it turns and stays up.
    rear.SetMotorTorque(60.0f);
    front.SetSteerAngle(10.0f);
    Run(3.0f);
    EXPECT_GT(bike.Position().x, 1.0f);
    EXPECT_GT((bike.Rotation() * Vector3::up).y, 0.85f);
    // Brake to a stop.
    rear.SetMotorTorque(0.0f);
    front.SetSteerAngle(0.0f);
    front.SetBrakeTorque(400.0f);
    rear.SetBrakeTorque(400.0f);
    Run(4.0f);
    EXPECT_LT(bike.Velocity().Magnitude(), 0.2f);
    EXPECT_GT((bike.Rotation() * Vector3::up).y, 0.9f);
}

TEST_F(WheelColliderTest, WheelInTheAirHangsAtFullTravel) {
    auto& body =
        Vehicle({0, 5, 0}, Quaternion::identity, {1, 0.2f, 1}, 50.0f, {{0, -0.2f, 0}}, 0.4f);
    body.SetIsKinematic(true);
    WheelCollider& wheel = *wheels[0];
    wheel.SetMotorTorque(10.0f);
    Steps(5);
    EXPECT_FALSE(wheel.IsGrounded());
    WheelHit hit;
    EXPECT_FALSE(wheel.GetGroundHit(hit));
    Vector3 p;
    Quaternion q;
    wheel.GetWorldPose(p, q);
    EXPECT_NEAR(p.y, 5.0f - 0.2f - wheel.SuspensionDistance(), 1e-3f);
    EXPECT_GT(wheel.Rpm(), 0.0f);  // the motor spins it freely
    wheel.SetBrakeTorque(1000.0f);
    Steps(1);
    EXPECT_EQ(wheel.Rpm(), 0.0f);
    // The centre is in the wheel object's frame; the wheel hangs below it.
    wheel.SetCenter({0, 0.1f, 0.3f});
    Steps(1);
    wheel.GetWorldPose(p, q);
    EXPECT_NEAR((p - Vector3{0, 5.0f - 0.2f + 0.1f - wheel.SuspensionDistance(), 0.3f}).Magnitude(),
                0.0f, 1e-3f);
}

TEST_F(WheelColliderTest, BadSettingsAreRejected) {
    Vehicle({0, 5, 0}, Quaternion::identity, {1, 0.2f, 1}, 50.0f, {{0, -0.2f, 0}}, 0.4f);
    WheelCollider& wheel = *wheels[0];
    const float nan = std::numeric_limits<float>::quiet_NaN();
    wheel.SetMotorTorque(nan);
    wheel.SetRadius(-1.0f);
    wheel.SetSuspensionSpring({nan, 0, 0.5f});
    wheel.SetSteerAngle(std::numeric_limits<float>::infinity());
    WheelFrictionCurve curve;
    curve.stiffness = nan;
    wheel.SetSidewaysFriction(curve);
    EXPECT_EQ(wheel.MotorTorque(), 0.0f);
    EXPECT_EQ(wheel.Radius(), 0.4f);
    EXPECT_EQ(wheel.SuspensionSpring().spring, 35000.0f);
    EXPECT_EQ(wheel.SteerAngle(), 0.0f);
    EXPECT_EQ(wheel.SidewaysFriction().stiffness, 1.0f);
}

TEST(WheelFrictionCurveTest, RisesToTheExtremumThenFallsToTheAsymptote) {
    const WheelFrictionCurve c{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    EXPECT_EQ(c.Evaluate(0.0f), 0.0f);
    EXPECT_NEAR(c.Evaluate(0.1f), 0.5f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(-0.2f), 1.0f, 1e-6f);
    EXPECT_GT(c.Evaluate(0.35f), 0.75f);
    EXPECT_LT(c.Evaluate(0.35f), 1.0f);
    EXPECT_NEAR(c.Evaluate(2.0f), 0.75f, 1e-6f);
}

}  // namespace

TEST_F(WheelColliderTest, AHardLandingOnTheBumpStopDoesNotThrowTheBodyBackUp) {
    Ground();
    // Dropped from 3 m: it lands at about 7.5 m/s, far past what the 0.3 m of travel absorbs.
    auto& body =
        Vehicle({0, 3.5f, 0}, Quaternion::identity, {1.8f, 0.5f, 4.0f}, 1200.0f,
                {{-0.9f, 0, 1.4f}, {0.9f, 0, 1.4f}, {-0.9f, 0, -1.4f}, {0.9f, 0, -1.4f}}, 0.35f);
    for (WheelCollider* w : wheels)
        w->SetSuspensionSpring({35000.0f, 500.0f, 0.5f});  // lightly damped
    float impact = 0.0f, rebound = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        impact = std::min(impact, body.Velocity().y);
        if (impact < -5.0f)
            rebound = std::max(rebound, body.Velocity().y);
    }
    EXPECT_LT(impact, -6.0f);
    EXPECT_LT(rebound, 0.5f * -impact);
}
