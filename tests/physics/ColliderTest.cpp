#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/DebugLog.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "tests/physics/PhysicsFixture.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;
using tarnwick::test::PhysicsFixture;

namespace {

struct ColliderTest : PhysicsFixture {};

TEST_F(ColliderTest, CapsuleRestsOnABoxAtTheRightHeight) {
    // Box top at y = 1; a 2 m capsule with its centre 1 m above its feet comes to rest with its
    // feet on the box.
    auto& box = Object("Crate", {0, 0.5f, 0}).AddComponent<BoxCollider>();
    box.SetSize({2, 1, 2});
    auto& player = Object("Player", {0, 2.0f, 0});
    auto& capsule = player.AddComponent<CapsuleCollider>();
    capsule.SetHeight(2.0f);
    capsule.SetRadius(0.3f);
    capsule.SetCenter({0, 1.0f, 0});
    auto& body = player.AddComponent<RigidBody>();
    body.SetConstraints(FREEZE_ROTATION);
    Run(2.0f);
    EXPECT_NEAR(player.GetTransform().Position().y, 1.0f, 0.02f);
    EXPECT_NEAR(body.Velocity().Magnitude(), 0.0f, 0.05f);
    EXPECT_NEAR(capsule.WorldBounds().min().y, 1.0f, 0.02f);
    EXPECT_NEAR(capsule.WorldBounds().size().y, 2.0f, 1e-4f);
    EXPECT_EQ(player.GetTransform().Rotation(), Quaternion::identity);
}

TEST_F(ColliderTest, CapsuleResizeAtRunTimeKeepsTheBodyMoving) {
    Ground();
    auto& player = Object("Player", {0, 0.0f, 0});
    auto& capsule = player.AddComponent<CapsuleCollider>();
    capsule.SetHeight(2.0f);
    capsule.SetRadius(0.3f);
    capsule.SetCenter({0, 1.0f, 0});
    auto slippy = std::make_shared<PhysicMaterial>("Slippy");
    slippy->staticFriction = slippy->dynamicFriction = 0.0f;
    slippy->frictionCombine = PhysicMaterialCombine::Minimum;
    capsule.SetSharedMaterial(slippy);
    auto& body = player.AddComponent<RigidBody>();
    body.SetConstraints(FREEZE_ROTATION);
    Run(0.5f);
    body.SetVelocity({1, 0, 0});
    // Crouch over a few frames: the capsule shrinks, the body keeps going and stays grounded.
    for (int i = 0; i < 10; ++i) {
        capsule.SetHeight(2.0f - 0.07f * static_cast<float>(i + 1));
        capsule.SetCenter({0, capsule.Height() * 0.5f, 0});
        body.SetVelocity({1, body.Velocity().y, 0});
        Steps(1);
    }
    EXPECT_NEAR(body.Velocity().x, 1.0f, 0.01f);
    EXPECT_NEAR(capsule.WorldBounds().size().y, 1.3f, 1e-3f);
    Run(0.5f);
    EXPECT_NEAR(player.GetTransform().Position().y, 0.0f, 0.03f);
    // The raycast sees the new top of the capsule.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(player.GetTransform().Position() + Vector3{0, 3, 0}, Vector3::down,
                                 hit, 5.0f));
    EXPECT_NEAR(hit.point.y, 1.3f, 0.02f);
}

// A capsule shortened about its centre while it stands still (a character lowered for uneven
// ground) drops until its new bottom stands on the ground: the contacts of its old bottom go.
TEST_F(ColliderTest, ACapsuleShortenedInPlaceSettlesOnItsNewBottom) {
    Ground();
    for (bool onChild : {false, true}) {
        SCOPED_TRACE(onChild ? "capsule on a child" : "capsule on the body's object");
        auto& player = Object("Player", {onChild ? 5.0f : 0.0f, 0.0f, 0});
        SceneObject* holder = &player;
        if (onChild) {
            holder = &Object("Hull", Vector3::zero);
            holder->GetTransform().SetParent(&player.GetTransform(), false);
        }
        auto& capsule = holder->AddComponent<CapsuleCollider>();
        capsule.SetHeight(2.0f);
        capsule.SetRadius(0.3f);
        capsule.SetCenter({0, 1.0f, 0});
        auto& body = player.AddComponent<RigidBody>();
        body.SetConstraints(FREEZE_ROTATION);
        Run(1.0f);
        ASSERT_NEAR(player.GetTransform().Position().y, 0.0f, 0.01f);
        capsule.SetHeight(1.4f);  // the bottom rises by 0.3 m
        Run(1.0f);
        EXPECT_NEAR(player.GetTransform().Position().y, -0.3f, 0.01f);
        EXPECT_NEAR(capsule.WorldBounds().min().y, 0.0f, 0.01f);
    }
}

// Resizing a capsule, on the body's own object or on a child of it, leaves the body where it
// was and as fast as it was, and it flies on as before.
TEST_F(ColliderTest, CapsuleResizeKeepsPoseAndVelocity) {
    for (bool onChild : {false, true}) {
        SCOPED_TRACE(onChild ? "capsule on a child" : "capsule on the body's object");
        auto& root = Object(onChild ? "Carrier" : "Flyer", {onChild ? 10.0f : 0.0f, 5, 0},
                            Quaternion::Euler(10, 20, 30));
        SceneObject* holder = &root;
        if (onChild) {
            holder = &Object("Hull", Vector3::zero);
            holder->GetTransform().SetParent(&root.GetTransform(), false);
            holder->GetTransform().SetLocalPosition({0.3f, 0, 0});
            root.AddComponent<SphereCollider>().SetRadius(0.2f);
        }
        auto& capsule = holder->AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0, 0.9f, 0});
        auto& body = root.AddComponent<RigidBody>();
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        Steps(1);
        const Vector3 velocity{1, 2, 3};
        const Vector3 spin{0.5f, 0, 0.2f};
        body.SetVelocity(velocity);
        body.SetAngularVelocity(spin);
        const Vector3 origin = root.GetTransform().Position();
        const Vector3 originVelocity = body.GetPointVelocity(origin);
        const Vector3 position = body.Position();
        const Quaternion rotation = body.Rotation();
        capsule.SetHeight(1.2f);
        capsule.SetCenter({0, 0.6f, 0});
        EXPECT_EQ(body.Position(), position);
        // A query rebuilds the body now: same pose, spin and velocity of its material.
        Physics::CheckSphere({0, 100, 0}, 0.1f);
        EXPECT_NEAR((body.Position() - position).Magnitude(), 0.0f, 1e-5f);
        EXPECT_NEAR(Quaternion::Angle(body.Rotation(), rotation), 0.0f, 1e-3f);
        EXPECT_NEAR((body.AngularVelocity() - spin).Magnitude(), 0.0f, 1e-5f);
        EXPECT_NEAR((body.GetPointVelocity(origin) - originVelocity).Magnitude(), 0.0f, 1e-4f);
        Steps(1);
        EXPECT_NEAR((root.GetTransform().Position() - (origin + originVelocity * STEP)).Magnitude(),
                    0.0f, 0.01f);
        EXPECT_NEAR((body.AngularVelocity() - spin).Magnitude(), 0.0f, 0.05f);
    }
}

// The character crouches and stands up every frame (and a box and a sphere change size with
// it): no allocation after the first cycle, and queries see the sizes of the moment.
TEST_F(ColliderTest, ShapeResizeEveryStepDoesNotAllocate) {
    auto& ground = Ground();
    auto& crate = Object("Crate", {5, 0.5f, 0}).AddComponent<BoxCollider>();
    auto& ball = DynamicSphere("Ball", {-5, 0.5f, 0});
    auto& ballShape = *ball.GetSceneObject().GetComponent<SphereCollider>();
    auto& player = Object("Player", {0, 0, 0});
    auto& capsule = player.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0, 0.9f, 0});
    player.AddComponent<RigidBody>().SetConstraints(FREEZE_ROTATION);
    auto crouchCycle = [&] {
        for (int i = 0; i < 20; ++i) {
            const float h = 1.2f + 0.6f * std::fabs(std::sin(0.3f * static_cast<float>(i)));
            capsule.SetHeight(h);
            capsule.SetCenter({0, 0.5f * h, 0});
            crate.SetSize({1, h, 1});
            ballShape.SetRadius(0.25f * h);
            ground.SetSize({40, 1 + 0.01f * h, 40});
            Steps(1);
        }
    };
    crouchCycle();
    tarnwick::test::StartCountingAllocations();
    crouchCycle();
    EXPECT_EQ(tarnwick::test::StopCountingAllocations(), 0u);
    EXPECT_NEAR(player.GetTransform().Position().y, 0.0f, 0.05f);
    crate.SetSize({1, 3, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, Vector3::down, hit, 20.0f));
    EXPECT_EQ(hit.collider.Get(), &crate);
    EXPECT_NEAR(hit.point.y, 0.5f + 1.5f, 1e-3f);
}

TEST_F(ColliderTest, ChildCollidersMakeOneCompoundBody) {
    Ground();
    auto& root = Object("Dumbbell", {0, 2, 0});
    auto& body = root.AddComponent<RigidBody>();
    body.SetMass(2.0f);
    for (float x : {-1.0f, 1.0f}) {
        auto& end = Object(x < 0 ? "Left" : "Right", {x, 2, 0});
        end.GetTransform().SetParent(&root.GetTransform());
        end.AddComponent<SphereCollider>().SetRadius(0.25f);
    }
    Steps(1);
    EXPECT_EQ(physics.BodyCount(), 1);
    // Equal spheres either side: the centre of mass is in the middle.
    EXPECT_NEAR(body.CenterOfMass().x, 0.0f, 1e-4f);
    auto* left = root.GetTransform().Find("Left")->GetSceneObject().GetComponent<SphereCollider>();
    EXPECT_EQ(left->AttachedRigidbody(), &body);
    Run(2.0f);
    // Rests on both spheres, level.
    EXPECT_NEAR(root.GetTransform().Position().y, 0.25f, 0.02f);
    EXPECT_NEAR(root.GetTransform().Rotation().EulerAngles().z, 0.0f, 1.0f);
}

// A static triangle mesh: bodies rest on it, casts hit its face and pass through from behind;
// on a dynamic body the same mesh is used as its convex hull.
TEST_F(ColliderTest, MeshCollidersStaticAndOnABody) {
    auto& floor = Object("Floor", {0, 0, 0}).AddComponent<MeshCollider>();
    // Two triangles of a 10 m square at y = 0, facing up.
    floor.SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
    auto& box = DynamicBox("Box", {1, 2, 1});
    auto& rock = Object("Rock", {-2, 2, -2});
    auto& hull = rock.AddComponent<MeshCollider>();
    // A 1 m cube given as its corners and faces.
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    hull.SetMesh(corners, {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5,
                           2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4, 1, 5, 3, 3, 5, 7});
    auto& rockBody = rock.AddComponent<RigidBody>();
    Run(2.0f);
    EXPECT_NEAR(box.Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rockBody.Position().y, 0.5f, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 5, -3}, Vector3::down, hit, 10.0f));
    EXPECT_EQ(hit.collider.Get(), &floor);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_FALSE(Physics::Raycast({3, -5, -3}, Vector3::up, hit, 10.0f));
    ASSERT_TRUE(Physics::Raycast({-2, 5, -2}, Vector3::down, hit, 10.0f));
    EXPECT_EQ(hit.collider.Get(), &hull);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.02f);
}

TEST_F(ColliderTest, BoundsFollowScaleAndRotation) {
    auto& o = Object("Box", {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    o.GetTransform().SetLocalScale({2, 1, 1});
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize({1, 1, 4});
    const Bounds b = box.WorldBounds();
    EXPECT_NEAR(b.size().x, 4.0f, 1e-4f);
    EXPECT_NEAR(b.size().z, 2.0f, 1e-4f);
    EXPECT_NEAR(b.center.y, 2.0f, 1e-4f);
}

TEST_F(ColliderTest, NonFiniteShapeValuesAreRejected) {
    LogCapture capture;
    auto& o = Object("Thing", {0, 0, 0});
    auto& box = o.AddComponent<BoxCollider>();
    auto& sphere = o.AddComponent<SphereCollider>();
    auto& capsule = o.AddComponent<CapsuleCollider>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    box.SetSize({nan, 1, 1});
    box.SetCenter({0, inf, 0});
    sphere.SetRadius(nan);
    sphere.SetCenter({nan, 0, 0});
    capsule.SetHeight(inf);
    capsule.SetRadius(-1.0f);
    capsule.SetCenter({0, 0, nan});
    EXPECT_EQ(box.Size(), Vector3::one);
    EXPECT_EQ(box.Center(), Vector3::zero);
    EXPECT_EQ(sphere.Radius(), 0.5f);
    EXPECT_EQ(capsule.Height(), 2.0f);
    EXPECT_EQ(capsule.Radius(), 0.5f);
    EXPECT_EQ(capsule.Center(), Vector3::zero);
    EXPECT_EQ(capture.Count(LogLevel::Error), 7u);
    EXPECT_TRUE(capture.Contains("\"Thing\""));
}

TEST_F(ColliderTest, DisablingAColliderRemovesItFromQueries) {
    auto& box = Ground();
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down, 10.0f));
    box.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down, 10.0f));
    box.SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down, 10.0f));
}

// Counts the trigger reports an object gets.
struct TriggerLog : Component {
    int enters = 0, stays = 0, exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

// A kinematic trigger sphere inside a dynamic box resting on the ground (the bone of an animated
// character inside its capsule).
struct TriggerPair {
    SphereCollider& trigger;
    BoxCollider& box;
    TriggerLog& log;
};
TriggerPair MakeTriggerPair(ColliderTest& f, float x = 0.0f) {
    auto& boxBody = f.DynamicBox("Capsule", {x, 0.5f, 0});
    auto& bone = f.Object("Bone", {x, 0.5f, 0});
    bone.AddComponent<RigidBody>().SetIsKinematic(true);
    auto& sphere = bone.AddComponent<SphereCollider>();
    sphere.SetRadius(0.2f);
    sphere.SetIsTrigger(true);
    return {sphere, *boxBody.GetSceneObject().GetComponent<BoxCollider>(),
            bone.AddComponent<TriggerLog>()};
}

TEST_F(ColliderTest, TriggerGroupSilencesTriggerPairsOfOneGroupOnly) {
    struct Case {
        std::uint64_t triggerGroup, boxGroup;
        bool reports;
    };
    const Case cases[] = {{0, 0, true}, {7, 0, true}, {7, 8, true}, {7, 7, false}};
    Ground();
    std::vector<TriggerPair> pairs;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        pairs.push_back(MakeTriggerPair(*this, -12.0f + 8.0f * static_cast<float>(i)));
        pairs.back().trigger.SetTriggerGroup(cases[i].triggerGroup);
        pairs.back().box.SetTriggerGroup(cases[i].boxGroup);
    }
    Steps(5);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.triggerGroup << " / " << c.boxGroup);
        EXPECT_EQ(pairs[i].log.enters, c.reports ? 1 : 0);
        EXPECT_EQ(pairs[i].log.stays > 0, c.reports);
    }
}

TEST_F(ColliderTest, JoiningAGroupEndsTheTriggerContactAndLeavingItStartsOne) {
    Ground();
    TriggerPair pair = MakeTriggerPair(*this);
    Steps(3);
    ASSERT_EQ(pair.log.enters, 1);
    pair.trigger.SetTriggerGroup(3);
    pair.box.SetTriggerGroup(3);
    Steps(3);
    EXPECT_EQ(pair.log.exits, 1);
    const int stays = pair.log.stays;
    Steps(3);
    EXPECT_EQ(pair.log.stays, stays);
    pair.box.SetTriggerGroup(0);
    Steps(3);
    EXPECT_EQ(pair.log.enters, 2);
    EXPECT_GT(pair.log.stays, stays);
}

TEST_F(ColliderTest, SolidsOfOneTriggerGroupStillCollide) {
    // A physical ragdoll's limbs keep knocking together: the group only silences triggers.
    Ground();
    auto& lower = DynamicBox("Lower", {0, 0.5f, 0});
    auto& upper = DynamicBox("Upper", {0, 2.0f, 0});
    lower.GetSceneObject().GetComponent<BoxCollider>()->SetTriggerGroup(5);
    upper.GetSceneObject().GetComponent<BoxCollider>()->SetTriggerGroup(5);
    Run(2.0f);
    EXPECT_NEAR(upper.GetTransform().Position().y, 1.5f, 0.05f);
}

}  // namespace
