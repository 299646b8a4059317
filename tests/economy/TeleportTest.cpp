/*
 * Checks a pair of linked teleport points that move a tagged object across after it has stayed
 * inside for one second. The fixture links A and B, and the tests place the player by hand and let
 * simulated time run. Arrival marks the target point, which holds back the return jump until the
 * player has left that point. The last test covers Reset, which builds and links a partner for a
 * single point.
 */
#include "game/economy/Teleport.h"

#include <gtest/gtest.h>

#include "engine/app/EngineSetup.h"
#include "engine/core/DebugLog.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/GameTypes.h"
#include "tests/economy/EconomyFixture.h"

using namespace engine;
using tarnwick::test::EconomyWorld;

namespace {

// The points lie 20 apart and OUTSIDE is 10 before A, so OUTSIDE + B is (10, 0, 0), halfway
// between them and in neither volume.
const Vector3 A(0, 0, 0);
const Vector3 B(20, 0, 0);
const Vector3 OUTSIDE(-10, 0, 0);

struct TeleportTest : ::testing::Test {
    EconomyWorld run;
    Teleport& a = Point("A", A);
    Teleport& b = Point("B", B);
    SceneObject& player = run.Mover("Player", "Player", OUTSIDE);

    TeleportTest() {
        Teleport::Link(a, b);
        run.Steps(2);
    }
    Teleport& Point(const char* name, const Vector3& at) {
        return run.Volume(name, at).AddComponent<Teleport>();
    }
    void Put(const Vector3& at) {
        player.GetTransform().SetPosition(at);
        // The frame after the move lets the volumes notice that the player entered or left.
        run.Steps(1);
    }
    Vector3 Where() const { return player.GetTransform().Position(); }
};

}  // namespace

TEST_F(TeleportTest, StayingTheDelaySendsThePlayerAcrossAndItIsNotSentBack) {
    Put(A);
    // 0.9 s is short of the delay, and 0.2 s more takes the stay past it.
    run.Run(0.9f);
    EXPECT_EQ(Where(), A);
    run.Run(0.2f);
    EXPECT_EQ(Where(), B);
    EXPECT_TRUE(b.IsTeleportation());
    run.Run(3.0f);
    EXPECT_EQ(Where(), B) << "arriving does not send it back";
    Put(OUTSIDE + B);  // walks out of B ...
    EXPECT_FALSE(b.IsTeleportation());
    Put(B);  // ... and in again
    run.Run(1.1f);
    EXPECT_EQ(Where(), A);
}

TEST_F(TeleportTest, LeavingWithinTheDelayCancelsTheJump) {
    Put(A);
    run.Run(0.5f);
    Put(OUTSIDE);
    run.Run(2.0f);
    EXPECT_EQ(Where(), OUTSIDE);
    // In again: a full second from now, not what was left of the first visit.
    Put(A);
    // If the first visit still counted, 0.5 s + 0.6 s would already have sent the player across.
    // Counted afresh, the jump comes only after 0.6 s + 0.5 s.
    run.Run(0.6f);
    EXPECT_EQ(Where(), A);
    run.Run(0.5f);
    EXPECT_EQ(Where(), B);
}

TEST_F(TeleportTest, OnlyItsTagIsSentAndOnlyThePositionChanges) {
    SceneObject& crate = run.Mover("Crate", "Untagged", A + Vector3(0, 0.5f, 0));
    run.Run(1.5f);
    EXPECT_EQ(crate.GetTransform().Position(), A + Vector3(0, 0.5f, 0));
    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    // The turn is made before the jump, so a teleport that also copied the target's rotation would
    // show here.
    player.GetTransform().SetRotation(turned);
    Put(A);
    run.Run(1.1f);
    EXPECT_EQ(Where(), B);
    EXPECT_LT(Quaternion::Angle(player.GetTransform().Rotation(), turned), 0.01f);
}

TEST_F(TeleportTest, ResetMakesAndLinksTheSecondPoint) {
    // Copies carry the registered fields of the registry the game runs with.
    if (!TypeRegistry::Global().Find("Teleport")) {
        // The global registry outlives a single test, so the types are registered only if nothing
        // has done it before.
        RegisterEngineTypes(TypeRegistry::Global());
        RegisterGameTypes(TypeRegistry::Global());
    }
    SceneObject& o = run.Volume("Portal", {5, 0, 5});
    // Starts as a solid collider to show that Reset itself turns it into a trigger.
    o.GetComponent<BoxCollider>()->SetIsTrigger(false);
    Teleport& first = o.AddComponent<Teleport>();
    LogCapture log;
    first.Reset();
    ASSERT_TRUE(first.m_TargetPoint);
    Teleport& second = *first.m_TargetPoint;
    EXPECT_EQ(second.m_TargetPoint.Get(), &first);
    // The partner is a child of the first point and starts at the same world position, to be moved
    // from there.
    EXPECT_EQ(second.GetTransform().GetParent(), &o.GetTransform());
    EXPECT_EQ(second.GetTransform().Position(), Vector3(5, 0, 5));
    ASSERT_TRUE(second.m_Collider);
    EXPECT_TRUE(second.m_Collider->IsTrigger());
    ASSERT_TRUE(first.m_Collider);
    EXPECT_TRUE(first.m_Collider->IsTrigger());
    EXPECT_TRUE(log.Contains("Вторая точка создана!"));
    first.Reset();
    EXPECT_EQ(first.m_TargetPoint.Get(), &second) << "a linked point keeps its partner";
}
