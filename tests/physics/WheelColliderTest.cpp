#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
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
    front.SetSteerAngle(3.0f);  // about 0.5 g at this speed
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

TEST_F(WheelColliderTest, AnInterpolatedTwoWheelerDroppedOntoItsWheelsComesToRest) {
    // The shown pose of an interpolated body trails the simulation; the wheels must not measure
    // their springs there, or the lag feeds the bounce and the body never settles.
    Ground({40, 1, 40});
    auto& bike = Vehicle({0, 0.95f, 0}, Quaternion::identity, {0.3f, 0.5f, 1.6f}, 400.0f,
                         {{0, 0, 0.75f}, {0, 0, -0.75f}}, 0.32f);
    bike.SetCenterOfMass({0, -0.5f, 0});
    bike.SetInterpolation(RigidbodyInterpolation::Interpolate);
    for (WheelCollider* w : wheels) {
        w->SetSuspensionDistance(0.2f);
        w->SetSuspensionSpring({24000.0f, 1800.0f, 0.5f});
    }
    Run(2.0f);
    EXPECT_LT(bike.Velocity().Magnitude(), 0.005f);
    EXPECT_LT(bike.AngularVelocity().Magnitude(), 0.005f);
    // And it stays there: no creeping off on its free wheels.
    const Vector3 rested = bike.Position();
    Run(5.0f);
    EXPECT_LT((bike.Position() - rested).Magnitude(), 0.002f);
    EXPECT_LT(std::fabs(wheels[0]->Rpm()), 0.1f);
}

struct GroundShapeCase {
    const char* name;
    ColliderShape shape;
};

class WheelOnGroundShapeTest : public WheelColliderTest,
                               public ::testing::WithParamInterface<GroundShapeCase> {};

TEST_P(WheelOnGroundShapeTest, TheContactIsOnTheSurfaceToAFractionOfAMillimetre) {
    // A wheel over the top of a static box and sphere, their tops at y = 1, from a few heights:
    // the spring rests on this distance, so centimetre noise would be felt as bumps.
    auto& o = Object("Shape", {0, 0, 0});
    switch (GetParam().shape) {
        case ColliderShape::Box:
            o.GetTransform().SetLocalScale({4, 2, 4});
            o.AddComponent<BoxCollider>();  // 1 m cube scaled: top at 1
            break;
        default:
            o.AddComponent<SphereCollider>().SetRadius(1.0f);
            break;
    }
    auto& body = Vehicle({0.0f, 1.5f, 0.0f}, Quaternion::identity, {0.2f, 0.2f, 0.2f}, 10.0f,
                         {{0, 0, 0}}, 0.3f);
    body.SetIsKinematic(true);
    for (float height : {1.45f, 1.5f, 1.531f, 1.577f}) {
        body.SetPosition({0.013f, height, 0.007f});
        Steps(1);
        WheelHit hit;
        ASSERT_TRUE(wheels[0]->GetGroundHit(hit)) << GetParam().name << " from " << height;
        EXPECT_NEAR(hit.point.y, 1.0f, 2e-4f) << GetParam().name << " from " << height;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WheelOnGroundShapeTest,
                         ::testing::Values(GroundShapeCase{"box", ColliderShape::Box},
                                           GroundShapeCase{"sphere", ColliderShape::Sphere}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WheelColliderTest, AFreeRollingCarComesToRestOnItsTyresRollingResistance) {
    Ground({200, 1, 200});
    auto& car = Vehicle(
        {0, 0.9f, 0}, Quaternion::identity, {1.8f, 0.5f, 4.0f}, 1200.0f,
        {{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}},
        0.35f);
    Run(1.5f);
    car.SetVelocity({0, 0, 0.5f});
    Run(4.0f);  // 1.5 % of g slows it by 0.15 m/s^2
    EXPECT_LT(car.Velocity().Magnitude(), 0.002f);
    // Without it, the same push rolls on.
    for (WheelCollider* w : wheels)
        w->SetRollingResistance(0.0f);
    car.SetVelocity({0, 0, 0.5f});
    Run(2.0f);
    EXPECT_GT(car.Velocity().z, 0.4f);
}

TEST_F(WheelColliderTest, ASteepPitchedBodyOnItsRearWheelIsNotPushedBackByItsOwnWeight) {
    // A bike held 40 degrees nose up on its rear wheel (the front in the air): the strut leans
    // back, but the ground only pushes up, so on a free wheel the body stays where it is.
    Ground({200, 1, 200});
    const Quaternion pitch = Quaternion::Euler(-40.0f, 0.0f, 0.0f);
    auto& bike = Vehicle({0, 0.6f, 0}, pitch, {0.3f, 0.3f, 0.3f}, 200.0f, {{0, 0, -0.5f}}, 0.3f);
    bike.SetConstraints(FREEZE_ROTATION);
    Run(1.0f);
    const Vector3 start = bike.Position();
    Run(2.0f);
    EXPECT_LT(std::fabs(bike.Position().z - start.z), 0.02f);
    EXPECT_TRUE(wheels[0]->IsGrounded());
}
