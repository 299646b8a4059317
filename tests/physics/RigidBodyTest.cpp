#include "engine/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Physics.h"
#include "tests/physics/PhysicsFixture.h"

using namespace engine;
using tarnwick::test::PhysicsFixture;

namespace {

struct RigidBodyTest : PhysicsFixture {
    // A floating 2 kg cube with unit moments of inertia doubled (2, 2, 2), at rest.
    RigidBody& Floating(const Vector3& position = {0, 5, 0}) {
        auto& body = DynamicBox("Floater", position);
        body.SetMass(2.0f);
        body.SetInertiaTensor({2, 2, 2});
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        return body;
    }
};

// One step of each mode with the vector (4, 0, 0), on a 2 kg body with inertia 2 about each axis.
TEST_F(RigidBodyTest, ForcesAndTorquesInTheFourModes) {
    struct Case {
        ForceMode mode;
        float expected;  // change of velocity (m/s) and of angular velocity (rad/s)
    };
    const Case cases[] = {
        {ForceMode::Force, 4.0f / 2.0f * STEP},
        {ForceMode::Acceleration, 4.0f * STEP},
        {ForceMode::Impulse, 4.0f / 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        x += 10.0f;
        auto& pushed = Floating({x, 5, 0});
        auto& turned = Floating({x, 5, 5});
        // The relative forms read the vector in the body's axes: turned 90 degrees about Y,
        // local +X is world -Z.
        auto& pushedLocally = Floating({x, 5, 10});
        pushedLocally.SetRotation(Quaternion::Euler(0, 90, 0));
        Steps(1);
        pushed.AddForce({4, 0, 0}, c.mode);
        turned.AddTorque({4, 0, 0}, c.mode);
        pushedLocally.AddRelativeForce({4, 0, 0}, c.mode);
        pushedLocally.AddRelativeTorque({4, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR((pushed.Velocity() - Vector3{c.expected, 0, 0}).Magnitude(), 0.0f, 1e-4f);
        EXPECT_NEAR((turned.AngularVelocity() - Vector3{c.expected, 0, 0}).Magnitude(), 0.0f,
                    1e-4f);
        EXPECT_NEAR((pushedLocally.Velocity() - Vector3{0, 0, -c.expected}).Magnitude(), 0.0f,
                    1e-4f);
        EXPECT_NEAR((pushedLocally.AngularVelocity() - Vector3{0, 0, -c.expected}).Magnitude(),
                    0.0f, 1e-4f);
    }
    // Off the centre, a push also turns the body: r x J / I.
    auto& hit = Floating({0, 5, -10});
    Steps(1);
    hit.AddForceAtPosition({0, 0, 2}, hit.WorldCenterOfMass() + Vector3{1, 0, 0},
                           ForceMode::Impulse);
    EXPECT_NEAR((hit.Velocity() - Vector3{0, 0, 1}).Magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((hit.AngularVelocity() - Vector3{0, -1, 0}).Magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(
        (hit.GetPointVelocity(hit.WorldCenterOfMass() + Vector3{1, 0, 0}) - Vector3{0, 0, 2})
            .Magnitude(),
        0.0f, 1e-4f);
}

TEST_F(RigidBodyTest, CentreOfMassAndInertiaTensorAreComputedUntilSet) {
    auto& o = Object("Plank", {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    o.AddComponent<BoxCollider>().SetSize({2, 1, 1});
    auto& body = o.AddComponent<RigidBody>();
    body.SetMass(12.0f);
    body.SetUseGravity(false);
    // From the box: m / 12 * (y^2 + z^2, x^2 + z^2, x^2 + y^2).
    EXPECT_NEAR((body.InertiaTensor() - Vector3{2, 5, 5}).Magnitude(), 0.0f, 1e-3f);
    EXPECT_EQ(body.CenterOfMass(), Vector3::zero);
    body.SetInertiaTensor({1, 2, 3});
    const Vector3 position = body.Position();
    // Moving the centre of mass keeps the pose and the tensor written before.
    body.SetCenterOfMass({0.5f, 0, 0});
    EXPECT_EQ(body.CenterOfMass(), Vector3(0.5f, 0, 0));
    EXPECT_EQ(body.InertiaTensor(), Vector3(1, 2, 3));
    EXPECT_NEAR((body.Position() - position).Magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR((body.WorldCenterOfMass() - Vector3{1, 2, 2.5f}).Magnitude(), 0.0f, 1e-4f);
    // The tensor is what the simulation turns with (about the object's own axes).
    body.AddRelativeTorque({0, 0, 3}, ForceMode::Impulse);
    EXPECT_NEAR((body.AngularVelocity() - body.Rotation() * Vector3{0, 0, 1}).Magnitude(), 0.0f,
                1e-4f);
    body.SetAngularVelocity(Vector3::zero);
    body.ResetCenterOfMass();
    body.ResetInertiaTensor();
    EXPECT_EQ(body.CenterOfMass(), Vector3::zero);
    EXPECT_NEAR((body.InertiaTensor() - Vector3{2, 5, 5}).Magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR((body.Position() - position).Magnitude(), 0.0f, 1e-5f);
}

TEST_F(RigidBodyTest, FrozenAxesNeitherMoveNorTurn) {
    auto& body = Floating();
    body.SetConstraints(FREEZE_POSITION_X | FREEZE_ROTATION_Y | FREEZE_ROTATION_Z);
    Steps(1);
    const Vector3 start = body.Position();
    body.SetVelocity({3, 1, 0});
    body.SetAngularVelocity({1, 2, 3});
    body.AddForce({50, 0, 0}, ForceMode::Impulse);
    body.AddTorque({0, 5, 5}, ForceMode::Impulse);
    Run(1.0f);
    EXPECT_NEAR(body.Position().x, start.x, 1e-4f);
    EXPECT_GT(body.Position().y, start.y + 0.9f);
    EXPECT_NEAR(body.AngularVelocity().y, 0.0f, 1e-4f);
    EXPECT_NEAR(body.AngularVelocity().z, 0.0f, 1e-4f);
    EXPECT_NEAR(body.AngularVelocity().x, 1.0f, 1e-3f);
    // Freezing an axis of a moving body stops it along that axis.
    body.SetConstraints(FREEZE_POSITION_Y);
    const float y = body.Position().y;
    Run(0.5f);
    EXPECT_NEAR(body.Position().y, y, 1e-4f);
}

TEST_F(RigidBodyTest, DragSlowsByTheStatedRule) {
    auto& body = Floating();
    body.SetDrag(1.0f);
    body.SetAngularDrag(2.0f);
    Steps(1);
    body.SetVelocity({10, 0, 0});
    body.SetAngularVelocity({0, 10, 0});
    Steps(1);
    EXPECT_NEAR(body.Velocity().x, 10.0f / (1.0f + 1.0f * STEP), 1e-3f);
    EXPECT_NEAR(body.AngularVelocity().y, 10.0f / (1.0f + 2.0f * STEP), 1e-3f);
}

TEST_F(RigidBodyTest, InterpolatedBodiesShowASmoothPoseBetweenSteps) {
    auto& smooth = Floating({0, 5, 0});
    smooth.SetInterpolation(RigidbodyInterpolation::Interpolate);
    auto& plain = Floating({0, 5, 5});
    Steps(1);
    smooth.SetVelocity({1, 0, 0});
    plain.SetVelocity({1, 0, 0});
    // Frames of a quarter step: the plain body's object moves only when a step runs, the
    // interpolated one's every frame (once it has two steps to blend between); both bodies
    // simulate the same.
    for (int i = 0; i < 4; ++i)
        world.Step(STEP * 0.25f);
    std::vector<float> shown;
    std::vector<float> stepped;
    for (int i = 0; i < 12; ++i) {
        world.Step(STEP * 0.25f);
        shown.push_back(smooth.GetTransform().Position().x);
        stepped.push_back(plain.GetTransform().Position().x);
    }
    int smoothMoves = 0;
    int plainMoves = 0;
    for (std::size_t i = 1; i < shown.size(); ++i) {
        smoothMoves += shown[i] > shown[i - 1] ? 1 : 0;
        plainMoves += stepped[i] > stepped[i - 1] ? 1 : 0;
        EXPECT_GE(shown[i], shown[i - 1]);
    }
    EXPECT_EQ(smoothMoves, 11);
    EXPECT_EQ(plainMoves, 3);
    EXPECT_NEAR(smooth.Position().x, plain.Position().x, 1e-5f);
    // Shown a little behind the simulated pose, never ahead of it.
    EXPECT_LE(smooth.GetTransform().Position().x, smooth.Position().x + 1e-5f);
    EXPECT_GE(smooth.GetTransform().Position().x, smooth.Position().x - 1.0f * STEP - 1e-5f);
}

TEST_F(RigidBodyTest, SleepingAndWaking) {
    Ground();
    auto& box = DynamicBox("Box", {0, 0.5f, 0});
    Run(3.0f);
    EXPECT_TRUE(box.IsSleeping());  // at rest long enough
    box.WakeUp();
    EXPECT_FALSE(box.IsSleeping());
    box.Sleep();
    EXPECT_TRUE(box.IsSleeping());
    EXPECT_EQ(box.Velocity(), Vector3::zero);
    // A push wakes it, and it moves.
    box.AddForce({0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(box.IsSleeping());
    Steps(5);
    EXPECT_GT(box.Position().y, 0.6f);
}

TEST_F(RigidBodyTest, KinematicBodiesIgnoreForcesAndVelocities) {
    auto& body = Floating();
    body.SetUseGravity(true);
    body.SetIsKinematic(true);
    const Vector3 start = body.Position();
    body.AddForce({0, 100, 0}, ForceMode::Impulse);
    body.SetVelocity({5, 0, 0});
    Run(0.5f);
    EXPECT_EQ(body.Position(), start);
    // Back to dynamic, gravity takes it again.
    body.SetIsKinematic(false);
    Run(0.5f);
    EXPECT_LT(body.Position().y, start.y - 0.5f);
}

}  // namespace
