#include "engine/physics/PhysicsSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/DebugLog.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "tests/physics/PhysicsFixture.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;
using tarnwick::test::PhysicsFixture;

namespace {

// Writes every contact hook it gets as "<kind>:<other object>".
struct ContactLog : Component {
    std::vector<std::string> lines;
    std::vector<Vector3> relativeVelocities;
    std::vector<Vector3> normals;
    void OnCollisionEnter(const Collision& c) override { Note("enter", c); }
    void OnCollisionStay(const Collision& c) override { Note("stay", c); }
    void OnCollisionExit(const Collision& c) override { Note("exit", c); }
    void OnTriggerEnter(Collider& other) override { lines.push_back("tenter:" + other.Name()); }
    void OnTriggerStay(Collider& other) override { lines.push_back("tstay:" + other.Name()); }
    void OnTriggerExit(Collider& other) override { lines.push_back("texit:" + other.Name()); }
    void Note(const char* kind, const Collision& c) {
        lines.push_back(std::string(kind) + ":" + (c.collider ? c.collider->Name() : "?"));
        relativeVelocities.push_back(c.relativeVelocity);
        normals.push_back(c.ContactCount() > 0 ? c.GetContact(0).normal : Vector3::zero);
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

struct PhysicsSystemTest : PhysicsFixture {};

TEST_F(PhysicsSystemTest, CollisionReportsTheSpeedBeforeTheSolver) {
    auto& ground = Ground();
    auto& groundLog = ground.GetSceneObject().AddComponent<ContactLog>();
    // Falls 7.34 m: 12 m/s at the ground.
    auto& ball = DynamicSphere("Ball", {0, 7.34f + 0.5f, 0});
    auto& log = ball.GetSceneObject().AddComponent<ContactLog>();
    Run(1.4f);
    ASSERT_GE(log.lines.size(), 1u);
    EXPECT_EQ(log.lines.front(), "enter:Ground");
    EXPECT_NEAR(log.relativeVelocities.front().y, 12.0f, 0.25f);
    EXPECT_NEAR(log.relativeVelocities.front().x, 0.0f, 1e-3f);
    // The ground sees the same speed the other way, with normals pointing into each receiver.
    ASSERT_GE(groundLog.lines.size(), 1u);
    EXPECT_EQ(groundLog.lines.front(), "enter:Ball");
    EXPECT_NEAR(groundLog.relativeVelocities.front().y, -12.0f, 0.25f);
    EXPECT_NEAR(log.normals.front().y, 1.0f, 1e-3f);
    EXPECT_NEAR(groundLog.normals.front().y, -1.0f, 1e-3f);
    // After the solver the ball is (nearly) at rest: the report was not the post-solve speed.
    EXPECT_LT(ball.Velocity().Magnitude(), 1.0f);
}

TEST_F(PhysicsSystemTest, EnterStayExitOncePerPairPerStepOnBothSidesAndTheBodyObject) {
    Ground();
    auto& root = Object("Cart", {0, 0.25f, 0});
    auto& body = root.AddComponent<RigidBody>();
    auto& rootLog = root.AddComponent<ContactLog>();
    auto& wheel = Object("Wheel", {0, 0.25f, 0});
    wheel.GetTransform().SetParent(&root.GetTransform());
    wheel.AddComponent<SphereCollider>().SetRadius(0.25f);
    auto& wheelLog = wheel.AddComponent<ContactLog>();
    Steps(10);
    EXPECT_EQ(wheelLog.Count("enter:Ground"), 1);
    EXPECT_EQ(wheelLog.Count("stay:Ground"), 9);
    EXPECT_EQ(rootLog.lines, wheelLog.lines);
    // Lift it away: one exit.
    body.SetIsKinematic(true);
    root.GetTransform().SetPosition({0, 5, 0});
    Steps(3);
    EXPECT_EQ(wheelLog.Count("exit:Ground"), 1);
    EXPECT_EQ(wheelLog.lines.back(), "exit:Ground");
    EXPECT_EQ(wheelLog.Count("enter:Ground"), 1);
}

TEST_F(PhysicsSystemTest, TriggerEnterStayExitInOrder) {
    auto& zone = Object("Zone", {0, 0, 0});
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetSize({2, 2, 2});
    box.SetIsTrigger(true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    auto& ball = DynamicSphere("Ball", {-3, 0, 0}, 0.25f);
    ball.SetUseGravity(false);
    ball.SetVelocity({5, 0, 0});
    auto& ballLog = ball.GetSceneObject().AddComponent<ContactLog>();
    Run(1.5f);
    ASSERT_GE(zoneLog.lines.size(), 3u);
    EXPECT_EQ(zoneLog.lines.front(), "tenter:Ball");
    EXPECT_EQ(zoneLog.lines.back(), "texit:Ball");
    EXPECT_EQ(zoneLog.Count("tenter:Ball"), 1);
    EXPECT_GE(zoneLog.Count("tstay:Ball"), 1);
    EXPECT_EQ(ballLog.lines.front(), "tenter:Zone");
    // A trigger does not stop the ball.
    EXPECT_NEAR(ball.Velocity().x, 5.0f, 1e-3f);
}

TEST_F(PhysicsSystemTest, DisablingOrDestroyingEndsContactsWithExit) {
    auto& ground = Ground();
    auto& groundLog = ground.GetSceneObject().AddComponent<ContactLog>();
    auto& a = DynamicBox("A", {-2, 0.5f, 0});
    auto& b = DynamicBox("B", {2, 0.5f, 0});
    auto& aLog = a.GetSceneObject().AddComponent<ContactLog>();
    Steps(5);
    ASSERT_EQ(groundLog.Count("enter:A"), 1);
    ASSERT_EQ(groundLog.Count("enter:B"), 1);
    a.GetSceneObject().GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(groundLog.Count("exit:A"), 1);
    EXPECT_EQ(aLog.Count("exit:Ground"), 1);
    Destroy(&b.GetSceneObject());
    EXPECT_EQ(groundLog.Count("exit:B"), 1);
    Steps(5);
    EXPECT_EQ(groundLog.Count("exit:A"), 1);
    EXPECT_EQ(groundLog.Count("exit:B"), 1);
    EXPECT_EQ(groundLog.Count("stay:A") + groundLog.Count("stay:B"), 8);
}

TEST_F(PhysicsSystemTest, LayerMatrixLetsLayersPassThrough) {
    auto& ground = Ground();
    ground.GetSceneObject().SetLayer(8);
    auto& ghost = DynamicBox("Ghost", {0, 2, 0});
    ghost.GetSceneObject().SetLayer(9);
    auto& solid = DynamicBox("Solid", {3, 2, 0});
    Physics::IgnoreLayerCollision(8, 9);
    Run(1.0f);
    EXPECT_LT(ghost.Position().y, -1.0f);
    EXPECT_NEAR(solid.Position().y, 0.5f, 0.02f);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
}

TEST_F(PhysicsSystemTest, TeleportsAndKinematicMovesAreSeenNextStep) {
    Ground();
    auto& box = DynamicBox("Box", {0, 0.5f, 0});
    Run(0.5f);
    box.GetTransform().SetPosition({5, 3, 0});
    Steps(1);
    EXPECT_NEAR(box.Position().x, 5.0f, 1e-4f);
    EXPECT_GT(box.Position().y, 2.9f);
    // A kinematic platform moved with MovePosition carries a box resting on it.
    auto& platform = Object("Platform", {10, 0.25f, 0});
    platform.AddComponent<BoxCollider>().SetSize({4, 0.5f, 4});
    auto& pb = platform.AddComponent<RigidBody>();
    pb.SetIsKinematic(true);
    auto& rider = DynamicBox("Rider", {10, 1.0f, 0});
    Run(0.5f);
    for (int i = 0; i < 50; ++i) {
        pb.MovePosition(pb.Position() + Vector3{0.02f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(platform.GetTransform().Position().x, 11.0f, 1e-3f);
    EXPECT_NEAR(rider.Position().x, 11.0f, 0.1f);
}

TEST_F(PhysicsSystemTest, NonFiniteInputIsRejectedOnEverySetter) {
    LogCapture capture;
    auto& body = DynamicBox("Box", {0, 1, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Vector3 bad{nan, 0, 0};
    const Vector3 huge{0, inf, 0};
    body.SetVelocity(bad);
    body.SetAngularVelocity(huge);
    body.SetMass(nan);
    body.SetMass(-1.0f);
    body.SetDrag(inf);
    body.SetAngularDrag(nan);
    body.SetCenterOfMass(bad);
    body.SetInertiaTensor(huge);
    body.SetPosition(bad);
    body.SetRotation({nan, 0, 0, 1});
    body.MovePosition(huge);
    body.MoveRotation({0, inf, 0, 1});
    body.AddForce(bad);
    body.AddRelativeForce(huge, ForceMode::Impulse);
    body.AddTorque(bad, ForceMode::VelocityChange);
    body.AddRelativeTorque(huge);
    body.AddForceAtPosition(Vector3::one, bad);
    body.SetMaxAngularVelocity(nan);
    body.SetSleepThreshold(inf);
    EXPECT_EQ(capture.Count(LogLevel::Error), 19u);
    EXPECT_FALSE(Physics::Raycast(bad, Vector3::down, 10.0f));
    RaycastHit hit;
    EXPECT_FALSE(Physics::SphereCast(Vector3::zero, nan, Vector3::down, hit, 10.0f));
    Steps(3);
    EXPECT_TRUE(std::isfinite(body.Position().x) && std::isfinite(body.Position().y));
    EXPECT_EQ(body.Mass(), 1.0f);
    // A transform set to NaN by hand is put back and reported.
    body.GetTransform().SetPosition(bad);
    Steps(1);
    EXPECT_TRUE(std::isfinite(body.GetTransform().Position().x));
    EXPECT_TRUE(capture.Contains("non-finite pose"));
}

TEST_F(PhysicsSystemTest, BodyLeavingFiniteSpaceIsStoppedAndReported) {
    LogCapture capture;
    auto& body = DynamicBox("Rocket", {0, 1, 0});
    body.SetUseGravity(false);
    for (float speed : {1.0e8f, 3.0e38f}) {
        body.SetVelocity({0, speed, 0});
        Steps(2);
        EXPECT_TRUE(capture.Contains("left finite space"));
        EXPECT_NEAR(body.Position().y, 1.0f, 1e-3f);
        EXPECT_EQ(body.Velocity(), Vector3::zero);
        EXPECT_NEAR(body.GetTransform().Position().y, 1.0f, 1e-3f);
    }
    // It still simulates afterwards.
    body.SetVelocity({1, 0, 0});
    Steps(5);
    EXPECT_GT(body.Position().x, 0.05f);
}

TEST_F(PhysicsSystemTest, SteadyStepsAndQueriesDoNotAllocate) {
    Ground();
    for (int i = 0; i < 20; ++i)
        DynamicBox("Box" + std::to_string(i),
                   {static_cast<float>(i % 5) * 1.5f, 0.5f + static_cast<float>(i / 5) * 1.1f, 0});
    auto& watcher = DynamicSphere("Watched", {-5, 0.5f, 0});
    auto& log = watcher.GetSceneObject().AddComponent<ContactLog>();
    log.lines.reserve(10000);
    log.relativeVelocities.reserve(10000);
    log.normals.reserve(10000);
    std::vector<RaycastHit> hits;
    hits.reserve(64);
    std::vector<Collider*> found;
    found.reserve(64);
    RaycastHit hit;
    auto queries = [&] {
        Physics::Raycast({0, 10, 0}, Vector3::down, hit, 20.0f);
        Physics::RaycastAll(Ray({0, 10, 0}, Vector3::down), hits, 20.0f);
        Physics::SphereCast({0, 10, 0}, 0.3f, Vector3::down, hit, 20.0f);
        Physics::CapsuleCastAll({-5, 3, 0}, {-5, 4, 0}, 0.3f, Vector3::down, hits, 10.0f);
        Physics::OverlapSphere({0, 0.5f, 0}, 2.0f, found);
        Physics::OverlapBox({0, 0.5f, 0}, {2, 2, 2}, found);
        Physics::Linecast({0, 10, 0}, {0, -1, 0}, hit);
    };
    Run(3.0f);
    queries();
    Run(0.5f);
    tarnwick::test::StartCountingAllocations();
    Run(1.0f);
    for (int i = 0; i < 20; ++i)
        queries();
    EXPECT_EQ(tarnwick::test::StopCountingAllocations(), 0u);
}

}  // namespace
