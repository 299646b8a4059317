#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collision.h"
#include "tests/physics/ContactEventLog.h"
#include "tests/physics/PhysicsFixture.h"

// The order and contents of contact events when many colliders end at once (a scene torn down)
// or when a hook ends other colliders' contacts while events are being delivered.
using namespace engine;
using tarnwick::test::ContactEventLog;
using tarnwick::test::ContactEvents;
using tarnwick::test::PhysicsFixture;

namespace {

struct PhysicsWorldContactsTest : ContactEvents, PhysicsFixture {
    // A stack of four boxes on a slab inside a trigger zone, a ball beside it, created in a
    // mixed order so that creation order, list order and teardown order differ.
    void BuildPile() {
        auto& zone = Logged(Object("Zone", {0, 2, 0}));
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetSize({3, 5, 3});
        box.SetIsTrigger(true);
        Logged(DynamicBox("B1", {0, 0.5f, 0}).GetSceneObject());
        Logged(Ground({10, 1, 10}).GetSceneObject());
        Logged(DynamicBox("B2", {0, 1.5f, 0}).GetSceneObject());
        Logged(DynamicSphere("Ball", {1.1f, 0.5f, 0}).GetSceneObject());
        Logged(DynamicBox("B3", {0, 2.5f, 0}).GetSceneObject());
        Logged(DynamicBox("B4", {0, 3.5f, 0}).GetSceneObject());
    }
};

TEST_F(PhysicsWorldContactsTest, TearingDownASceneEndsEveryContactInOrder) {
    world.Scenes().RegisterBuilder("Empty", [](Scene&, std::string&) { return true; });
    // A slab kept across the load, under the ball: it hears the ball leave.
    auto& kept = Logged(Object("Kept", {1.1f, -0.05f, 0}));
    kept.AddComponent<BoxCollider>().SetSize({1, 0.1f, 1});
    kept.KeepAcrossLoads();
    BuildPile();
    Steps(10);
    log.clear();
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Empty"));
    // Objects go in scene order; each one still alive hears those before it leave, and nobody
    // hears its own exits.
    EXPECT_EQ(Take(),
              "B1 texit Zone\n"
              "B2 texit Zone\n"
              "Ball texit Zone\n"
              "B3 texit Zone\n"
              "B4 texit Zone\n"
              "Ground exit B1\n"
              "B2 exit B1\n"
              "Ball exit Ground\n"
              "B3 exit B2\n"
              "Kept exit Ball\n"
              "B4 exit B3\n");
}

TEST_F(PhysicsWorldContactsTest, DestroyingTheSlabOfAStackEndsItsContactsInPairOrder) {
    BuildPile();
    Steps(10);
    log.clear();
    Destroy(world.Find("Ground"));
    Destroy(world.Find("B2"));
    // Each in the order of its pairs (by collider), the trigger zone's pair among them.
    EXPECT_EQ(Take(),
              "B1 exit Ground\n"
              "Ball exit Ground\n"
              "Zone texit B2\n"
              "B1 exit B2\n"
              "B3 exit B2\n");
}

// A hook that ends other colliders' contacts while the step's events are being delivered: the
// exits of those colliders come at once, and none is delivered twice.
TEST_F(PhysicsWorldContactsTest, AHookEndingOtherCollidersMidDeliveryGivesEachExitOnce) {
    struct Disabler : ContactEventLog {
        std::vector<Ref<Collider>> targets;
        void OnTriggerEnter(Collider& other) override {
            ContactEventLog::OnTriggerEnter(other);
            for (auto& t : targets) {
                if (t)
                    t->SetEnabled(false);
            }
            targets.clear();
        }
    };
    BuildPile();
    Steps(10);
    auto& probe = Object("Probe", {-5, 0.5f, 0});
    probe.AddComponent<SphereCollider>().SetRadius(0.3f);
    auto& body = probe.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetVelocity({10, 0, 0});
    auto& disabler = probe.AddComponent<Disabler>();
    disabler.out = &log;
    disabler.targets.emplace_back(world.Find("B2")->GetComponent<Collider>());
    disabler.targets.emplace_back(world.Find("Ground")->GetComponent<Collider>());
    log.clear();
    for (int i = 0; i < 30 && disabler.targets.size() > 0; ++i)
        Steps(1);
    ASSERT_TRUE(disabler.targets.empty());
    // Disabled, not destroyed: both sides of each ended pair hear the exit.
    EXPECT_EQ(Take(),
              "Zone tenter Probe\n"
              "Probe tenter Zone\n"
              "Zone texit B2\n"
              "B2 texit Zone\n"
              "B1 exit B2\n"
              "B2 exit B1\n"
              "B2 exit B3\n"
              "B3 exit B2\n"
              "B1 exit Ground\n"
              "Ground exit B1\n"
              "Ground exit Ball\n"
              "Ball exit Ground\n");
}

}  // namespace
