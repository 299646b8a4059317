/*
 * Runs small scenes through the physics system and checks what game code gets back: contact and
 * trigger hooks, positions and velocities, query hits and logged errors. ContactLog is the usual
 * probe: attached to an object, it turns the hooks it receives into text lines that a test counts
 * or compares after stepping. Tests that build a new scene for each case of a table do so in one
 * world, and move each scene along x so that it does not meet the earlier ones. Others feed bad
 * numbers to setters, drive bodies out of finite space or count allocations once a scene has
 * settled.
 */
#include "engine/physics/PhysicsSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/DebugLog.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "tests/physics/PhysicsFixture.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;
using tarnwick::test::PhysicsFixture;

namespace {

// Writes every contact hook it gets as "<kind>:<other object>".
struct ContactLog : Component {
    // Note appends one entry to each of the six lists, so one index means the same event in all of
    // them. The trigger hooks append to this list alone, so the indices line up only on an object
    // that has had no trigger events.
    std::vector<std::string> lines;
    std::vector<Vector3> relativeVelocities;
    std::vector<Vector3> normals;
    std::vector<const RigidBody*> bodies;
    std::vector<const SceneObject*> objects;
    std::vector<int> contactCounts;
    void OnCollisionEnter(const Collision& c) override { Note("enter", c); }
    void OnCollisionStay(const Collision& c) override { Note("stay", c); }
    void OnCollisionExit(const Collision& c) override { Note("exit", c); }
    // Trigger lines start with an extra t, so a test can run the same checks on both kinds of
    // contact by putting "t" or nothing in front of the word.
    void OnTriggerEnter(Collider& other) override { lines.push_back("tenter:" + other.Name()); }
    void OnTriggerStay(Collider& other) override { lines.push_back("tstay:" + other.Name()); }
    void OnTriggerExit(Collider& other) override { lines.push_back("texit:" + other.Name()); }
    void Note(const char* kind, const Collision& c) {
        lines.push_back(std::string(kind) + ":" + (c.collider ? c.collider->Name() : "?"));
        relativeVelocities.push_back(c.relativeVelocity);
        // An event without contact points has no normal to read; zero is stored in its place so
        // that the lists stay equally long.
        normals.push_back(c.ContactCount() > 0 ? c.GetContact(0).normal : Vector3::zero);
        // Null when the other side has no body, as with a plain static collider.
        bodies.push_back(c.rigidbody.Get());
        objects.push_back(c.GetSceneObject());
        contactCounts.push_back(c.ContactCount());
    }
    // Compares whole lines, so counting "enter:Ground" does not pick up "tenter:Ground" as well.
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
    // The fall takes sqrt(2 * 7.34 / 9.81) = 1.22 s, so the run ends shortly after the landing.
    Run(1.4f);
    ASSERT_GE(log.lines.size(), 1u);
    EXPECT_EQ(log.lines.front(), "enter:Ground");
    // The value is the other side's velocity minus the receiver's own: 0 - (-12) = +12. The
    // contact is found on a step and not at the exact moment of touching, and one step of gravity
    // is worth 9.81 * 0.02 = 0.196 m/s, which the tolerance has to cover.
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

// The relative velocity of a collision is the one before the solver resolved it: a ball that
// bounces straight back still reports the approach speed.
TEST_F(PhysicsSystemTest, RelativeVelocityAtFirstContactIsTheApproachVelocity) {
    struct Case {
        const char* name;
        Vector3 velocity;       // of the ball; gravity off
        bool againstBall;       // another ball coming the other way instead of the ground
        Vector3 otherVelocity;  // of that ball
        float bounciness;       // of the ball, combined by maximum
        Vector3 expected;       // other minus own, as the first ball sees it
    };
    // Expected is other minus own: for the slanting ball (0, 0, 0) - (3, -12, 0) = (-3, 12, 0),
    // and head on -7 - 5 = -12 along x.
    const Case cases[] = {
        {"straight down", {0, -12, 0}, false, {}, 0.0f, {0, 12, 0}},
        {"straight down, full bounce", {0, -12, 0}, false, {}, 1.0f, {0, 12, 0}},
        {"slanting down", {3, -12, 0}, false, {}, 0.0f, {-3, 12, 0}},
        {"head on", {5, 0, 0}, true, {-7, 0, 0}, 1.0f, {-12, 0, 0}},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 20.0f;
        auto& ground = Object("Ground", {x, -0.5f, 0}).AddComponent<BoxCollider>();
        ground.SetSize({10, 1, 10});
        auto bouncy = std::make_shared<PhysicMaterial>("Bouncy");
        bouncy->bounciness = c.bounciness;
        // Maximum outranks the other combine modes, so the ground's own material cannot lower a
        // full bounce, as an average of 1 and 0 would to 0.5.
        bouncy->bounceCombine = PhysicMaterialCombine::Maximum;
        // Two balls start 4 m apart, which leaves a gap of 3 m between their surfaces, closed at
        // 12 m/s in 0.25 s. A single ball has 2.5 m to the ground. Both meet well within the 50
        // steps allowed below.
        auto& ball = DynamicSphere("Ball", {x - (c.againstBall ? 2.0f : 0.0f), 3, 0});
        ball.SetUseGravity(false);
        ball.SetVelocity(c.velocity);
        ball.GetSceneObject().GetComponent<SphereCollider>()->SetSharedMaterial(bouncy);
        auto& log = ball.GetSceneObject().AddComponent<ContactLog>();
        ContactLog* otherLog = nullptr;
        RigidBody* otherBody = nullptr;
        if (c.againstBall) {
            auto& other = DynamicSphere("Other", {x + 2.0f, 3, 0});
            otherBody = &other;
            other.SetUseGravity(false);
            other.SetVelocity(c.otherVelocity);
            otherLog = &other.GetSceneObject().AddComponent<ContactLog>();
        }
        // Stops at the step of the first contact, so the velocity read further down is the one
        // that this same step left behind.
        for (int i = 0; i < 50 && log.lines.empty(); ++i)
            Steps(1);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0], c.againstBall ? "enter:Other" : "enter:Ground");
        EXPECT_NEAR((log.relativeVelocities[0] - c.expected).Magnitude(), 0.0f, 1e-3f);
        // The other side: its body (none for the ground), its object and the points.
        EXPECT_EQ(log.bodies[0], otherBody);
        EXPECT_EQ(log.objects[0],
                  otherBody ? &otherBody->GetSceneObject() : &ground.GetSceneObject());
        EXPECT_GE(log.contactCounts[0], 1);
        if (otherLog != nullptr) {
            ASSERT_EQ(otherLog->lines.size(), 1u);
            // The second ball must report the exact opposite, so its value and the first ball's
            // expected one add up to zero.
            EXPECT_NEAR((otherLog->relativeVelocities[0] + c.expected).Magnitude(), 0.0f, 1e-3f);
        }
        // The solver has already turned a bouncing ball around in that step.
        if (c.bounciness == 1.0f && !c.againstBall) {
            // Moving up at more than half the approach speed shows that the bounce was already
            // solved, while the log above still holds the 12 m/s of the approach.
            EXPECT_GT(ball.Velocity().y, 6.0f);
        }
    }
}

// Disabling a collider or its body, deactivating its object or destroying it ends its contacts
// at once with exit events, for collisions and triggers alike, on either side of the pair.
TEST_F(PhysicsSystemTest, EndingAColliderInAnyWayEndsItsContactsWithExit) {
    // The table runs over both kinds of contact, four ways to end one and both sides of the pair.
    // The flag destroys tells which log may no longer be read, and needsBody leaves out the still
    // object, which has no body to disable. That makes 7 runs for collisions and 7 for triggers.
    struct Action {
        const char* name;
        std::function<void(SceneObject&)> apply;
        bool destroys;
        bool needsBody;
    };
    const Action actions[] = {
        {"collider disabled", [](SceneObject& o) { o.GetComponent<Collider>()->SetEnabled(false); },
         false, false},
        {"object deactivated", [](SceneObject& o) { o.SetActive(false); }, false, false},
        {"object destroyed", [](SceneObject& o) { Destroy(&o); }, true, false},
        {"body disabled", [](SceneObject& o) { o.GetComponent<RigidBody>()->SetEnabled(false); },
         false, true},
    };
    float x = 0.0f;
    for (bool trigger : {false, true}) {
        for (const Action& action : actions) {
            for (bool onMover : {true, false}) {
                if (action.needsBody && !onMover)
                    continue;
                SCOPED_TRACE(::testing::Message()
                             << (trigger ? "trigger, " : "collision, ") << action.name << " on the "
                             << (onMover ? "mover" : "still one"));
                x += 20.0f;
                // A box resting on a slab, or a floating ball inside a trigger zone.
                auto& still = Object("Still", {x, trigger ? 0.0f : -0.5f, 0});
                auto& box = still.AddComponent<BoxCollider>();
                // The slab is 1 m thick around y = -0.5, so its top is at 0 and the mover's box at
                // 0.5 rests on it. The trigger zone is a 2 m cube with the small ball at its
                // centre.
                box.SetSize(trigger ? Vector3{2, 2, 2} : Vector3{10, 1, 10});
                box.SetIsTrigger(trigger);
                auto& stillLog = still.AddComponent<ContactLog>();
                RigidBody& mover = trigger ? DynamicSphere("Mover", {x, 0, 0}, 0.25f)
                                           : DynamicBox("Mover", {x, 0.5f, 0});
                // The ball has nothing to rest on in a trigger zone, so it must float; the box
                // needs its weight to stay in contact with the slab.
                mover.SetUseGravity(!trigger);
                auto& moverLog = mover.GetSceneObject().AddComponent<ContactLog>();
                Steps(3);
                const std::string prefix = trigger ? "t" : "";
                // One enter on each side is the starting point: without a contact in place, the
                // exit counts below would say nothing.
                ASSERT_EQ(stillLog.Count(prefix + "enter:Mover"), 1);
                ASSERT_EQ(moverLog.Count(prefix + "enter:Still"), 1);
                SceneObject& target = onMover ? mover.GetSceneObject() : still;
                action.apply(target);
                // The side that survives hears one exit, right away; a side that was only
                // disabled hears it too.
                const bool moverAlive = !(action.destroys && onMover);
                const bool stillAlive = !(action.destroys && !onMover);
                if (stillAlive) {
                    // No step has run since the action, so the exit has to come from within the
                    // call itself and not from the next pass over the contacts.
                    EXPECT_EQ(stillLog.Count(prefix + "exit:Mover"), 1);
                }
                if (moverAlive) {
                    EXPECT_EQ(moverLog.Count(prefix + "exit:Still"), 1);
                }
                // Further steps must neither repeat the exit nor let the pair enter again,
                // although the two shapes are still in the same place.
                Steps(3);
                if (stillAlive) {
                    EXPECT_EQ(stillLog.Count(prefix + "exit:Mover"), 1);
                    EXPECT_EQ(stillLog.Count(prefix + "enter:Mover"), 1);
                    EXPECT_EQ(stillLog.lines.back(), prefix + "exit:Mover");
                }
                if (moverAlive) {
                    EXPECT_EQ(moverLog.Count(prefix + "exit:Still"), 1);
                    EXPECT_EQ(moverLog.Count(prefix + "enter:Still"), 1);
                    EXPECT_EQ(moverLog.lines.back(), prefix + "exit:Still");
                }
            }
        }
    }
}

// A pickup that destroys itself when it enters a trigger: the destroy happens at the end of the
// frame, and the zone hears the exit then.
struct DestroyOnTriggerEnter : Component {
    void OnTriggerEnter(Collider&) override { Destroy(&GetSceneObject()); }
};

TEST_F(PhysicsSystemTest, ObjectDestroyedFromItsOwnContactHookEndsItsContacts) {
    auto& zone = Object("Zone", {0, 0, 0});
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetSize({2, 2, 2});
    box.SetIsTrigger(true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    auto& coin = DynamicSphere("Coin", {0, 0, 0}, 0.25f);
    coin.SetUseGravity(false);
    coin.GetSceneObject().AddComponent<DestroyOnTriggerEnter>();
    Steps(3);
    // There is no stay line between the two: the coin is gone by the end of the frame in which it
    // entered, so no later step finds the pair.
    EXPECT_EQ(zoneLog.lines, (std::vector<std::string>{"tenter:Coin", "texit:Coin"}));
    // The zone has no RigidBody, so the coin's was the only body, and none may be left behind.
    EXPECT_EQ(physics.BodyCount(), 0);
}

// The body sits on the root and the only collider on a child, so the root's log can get its lines
// only by events being passed on from the child's collider to the object that holds the body.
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
    // Ten steps with the wheel on the ground from the start give one enter and nine stays. A pair
    // reported twice in a step, or not at all in one, would change this number.
    EXPECT_EQ(wheelLog.Count("stay:Ground"), 9);
    // Both logs must hold the same lines in the same order, not just the same counts.
    EXPECT_EQ(rootLog.lines, wheelLog.lines);
    // Lift it away: one exit.
    body.SetIsKinematic(true);
    root.GetTransform().SetPosition({0, 5, 0});
    Steps(3);
    EXPECT_EQ(wheelLog.Count("exit:Ground"), 1);
    EXPECT_EQ(wheelLog.lines.back(), "exit:Ground");
    // Still one enter: neither the switch to a kinematic body nor the move may make the pair begin
    // a second time.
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
    // The ball touches the zone when its centre reaches x = -1.25, after 1.75 m or 0.35 s, and
    // leaves it at x = 1.25, after 0.85 s. The run therefore covers the whole passage and ends
    // with the ball well outside.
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

// A trigger on a child of a moving body (a sensor) reports to its own object and to the body's.
TEST_F(PhysicsSystemTest, ChildTriggerOfABodyReportsToTheBodyObjectToo) {
    auto& wall = Object("Wall", {3, 0, 0});
    wall.AddComponent<BoxCollider>().SetSize({0.2f, 4, 4});
    auto& cart = DynamicSphere("Cart", {0, 0, 0}, 0.25f);
    cart.SetUseGravity(false);
    auto& cartLog = cart.GetSceneObject().AddComponent<ContactLog>();
    auto& sensor = Object("Sensor", {1, 0, 0});
    sensor.GetTransform().SetParent(&cart.GetTransform());
    // The sensor's front is at x = 1.5 and the wall's near face at 2.9, so the 1.4 m between them
    // take 0.7 s at 2 m/s.
    auto& zone = sensor.AddComponent<SphereCollider>();
    zone.SetRadius(0.5f);
    zone.SetIsTrigger(true);
    auto& sensorLog = sensor.AddComponent<ContactLog>();
    auto& wallLog = wall.AddComponent<ContactLog>();
    cart.SetVelocity({2, 0, 0});
    Run(0.6f);  // the sensor reaches the wall at x = 2.9 after 0.7 s
    EXPECT_TRUE(sensorLog.lines.empty());
    Run(0.3f);
    ASSERT_FALSE(sensorLog.lines.empty());
    EXPECT_EQ(sensorLog.lines.front(), "tenter:Wall");
    // After 0.9 s the cart's own sphere has only reached x = 1.8 + 0.25 = 2.05, short of the wall,
    // so this line can only come from the sensor.
    EXPECT_EQ(cartLog.lines.front(), "tenter:Wall");
    // The wall is told the name of the collider that touched it, not that of the body which
    // carries it.
    EXPECT_EQ(wallLog.lines.front(), "tenter:Sensor");
    // The sensor does not stop the cart.
    EXPECT_NEAR(cart.Velocity().x, 2.0f, 1e-3f);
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
    // The exits are checked straight after the call, with no step in between; the same goes for
    // the destroyed box below.
    EXPECT_EQ(groundLog.Count("exit:A"), 1);
    EXPECT_EQ(aLog.Count("exit:Ground"), 1);
    Destroy(&b.GetSceneObject());
    EXPECT_EQ(groundLog.Count("exit:B"), 1);
    Steps(5);
    EXPECT_EQ(groundLog.Count("exit:A"), 1);
    EXPECT_EQ(groundLog.Count("exit:B"), 1);
    // In the first five steps each box gives one enter and four stays, 4 + 4 = 8. The five steps
    // after the two endings must add none.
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
    // Free fall for 1 s from y = 2 is 4.9 m, so the ghost is far below the ground by now, while
    // the box on the default layer has landed at half its height.
    EXPECT_LT(ghost.Position().y, -1.0f);
    EXPECT_NEAR(solid.Position().y, 0.5f, 0.02f);
    // Asked with the layers the other way round than they were set, since the rule belongs to the
    // pair and not to an order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    // Moved onto the ghost layer while resting, the solid box drops through as well; a layer
    // pair switched back on holds again.
    solid.GetSceneObject().SetLayer(9);
    Run(0.5f);
    // From its rest at 0.5 the box falls 0.5 * 9.81 * 0.5^2 = 1.2 m in this time, to about -0.7.
    EXPECT_LT(solid.Position().y, -0.5f);
    Physics::IgnoreLayerCollision(8, 9, false);
    auto& late = DynamicBox("Late", {-3, 2, 0});
    late.GetSceneObject().SetLayer(9);
    Run(1.0f);
    EXPECT_NEAR(late.Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsSystemTest, TeleportsAndKinematicMovesAreSeenNextStep) {
    Ground();
    auto& box = DynamicBox("Box", {0, 0.5f, 0});
    Run(0.5f);
    box.GetTransform().SetPosition({5, 3, 0});
    Steps(1);
    // The body must have taken over the position that was written to the transform. One step of
    // gravity lowers it by only a few millimetres, so y stays close to 3.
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
        // Each call aims one step ahead of the present position: 50 moves of 0.02 m make 1 m, from
        // x = 10 to 11, at a speed of 1 m/s.
        pb.MovePosition(pb.Position() + Vector3{0.02f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(platform.GetTransform().Position().x, 11.0f, 1e-3f);
    // The rider is pulled along by friction alone, so it gets a wider tolerance than the platform
    // for slipping at the start.
    EXPECT_NEAR(rider.Position().x, 11.0f, 0.1f);
}

// A kinematic lift moved with MovePosition moves during the step: a box resting on it rises with
// it, on its deck after every step, not a step's travel above it.
TEST_F(PhysicsSystemTest, ARiderOfAKinematicLiftStaysOnTheDeck) {
    Ground();
    auto& lift = Object("Lift", {0, -0.25f, 0});
    lift.AddComponent<BoxCollider>().SetSize({4, 0.5f, 4});  // deck at y = 0
    auto& body = lift.AddComponent<RigidBody>();
    body.SetIsKinematic(true);
    auto& rider = DynamicBox("Rider", {0, 0.5f, 0});
    Run(0.5f);
    const float speed = 5.0f;  // m/s: 0.1 m per step
    for (int i = 0; i < 50; ++i) {
        body.MovePosition(body.Position() + Vector3{0, speed * STEP, 0});
        Steps(1);
        // The object's position is the centre of a box 0.5 m thick, so the deck is 0.25 m above
        // it.
        const float deck = lift.GetTransform().Position().y + 0.25f;
        // One step of travel is 0.1 m, ten times the tolerance, so a rider that is a step ahead of
        // the lift or behind it fails here. Checking inside the loop catches it in the step where
        // it happens.
        ASSERT_NEAR(rider.Position().y - 0.5f, deck, 0.01f) << "step " << i;
        // The rider must also take on the lift's speed; a box merely pushed out of the deck in
        // each step could have the right height and the wrong velocity.
        ASSERT_NEAR(rider.Velocity().y, speed, 0.2f) << "step " << i;
    }
    EXPECT_NEAR(lift.GetTransform().Position().y, 5.0f - 0.25f, 1e-3f);
}

// Every way of placing an object by hand (a teleport, a respawn, a platform's move) is what the
// simulation and the queries see after the next step, and the object and body agree after it.
TEST_F(PhysicsSystemTest, EveryWayOfMovingByHandIsSeenOnTheNextStep) {
    // The kind decides how the object is built and what is expected of it: a dynamic body keeps
    // moving after it has been placed, while the static and kinematic ones stay exactly where they
    // were put.
    enum class Kind { Static, Kinematic, Dynamic, DynamicChild };
    struct Case {
        const char* name;
        Kind kind;
        std::function<void(SceneObject& moved, RigidBody* body, const Vector3& to)> move;
    };
    const Case cases[] = {
        {"static collider, transform", Kind::Static,
         [](SceneObject& o, RigidBody*, const Vector3& to) { o.GetTransform().SetPosition(to); }},
        {"kinematic body, transform", Kind::Kinematic,
         [](SceneObject& o, RigidBody*, const Vector3& to) { o.GetTransform().SetPosition(to); }},
        {"kinematic body, MovePosition", Kind::Kinematic,
         [](SceneObject&, RigidBody* b, const Vector3& to) { b->MovePosition(to); }},
        {"kinematic body, SetPosition", Kind::Kinematic,
         [](SceneObject&, RigidBody* b, const Vector3& to) { b->SetPosition(to); }},
        {"dynamic body, transform", Kind::Dynamic,
         [](SceneObject& o, RigidBody*, const Vector3& to) { o.GetTransform().SetPosition(to); }},
        {"dynamic body, SetPosition", Kind::Dynamic,
         [](SceneObject&, RigidBody* b, const Vector3& to) { b->SetPosition(to); }},
        {"dynamic body, MovePosition", Kind::Dynamic,
         [](SceneObject&, RigidBody* b, const Vector3& to) { b->MovePosition(to); }},
        {"dynamic body under a moved parent", Kind::DynamicChild,
         [](SceneObject& o, RigidBody*, const Vector3& to) {
             // Only the parent is moved. The child with the body starts at the parent's own
             // position, so it ends up at the same target as in the other cases.
             o.GetTransform().GetParent()->SetPosition(to);
         }},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 10.0f;
        const Vector3 from{x, 1, 0};
        const Vector3 to{x, 1, 5};
        SceneObject* parent = nullptr;
        if (c.kind == Kind::DynamicChild)
            parent = &Object("Parent", from);
        auto& o = Object("Moved", from);
        if (parent != nullptr)
            o.GetTransform().SetParent(&parent->GetTransform());
        auto& box = o.AddComponent<BoxCollider>();
        RigidBody* body = nullptr;
        if (c.kind != Kind::Static) {
            body = &o.AddComponent<RigidBody>();
            body->SetUseGravity(false);
            body->SetIsKinematic(c.kind == Kind::Kinematic);
        }
        // Lets the object settle into the simulation at its old place first, so that the move is a
        // real change and not part of its creation.
        Steps(2);
        const Vector3 velocity{0.5f, 0, 0};
        // Gravity is off, so this velocity is the only motion of a dynamic body and shows whether
        // the placement keeps it or clears it.
        if (body != nullptr && c.kind != Kind::Kinematic)
            body->SetVelocity(velocity);
        c.move(o, body, to);
        Steps(1);
        RaycastHit hit;
        const Vector3 moved = o.GetTransform().Position();
        // The ray starts 5 m above the place the transform reports and must hit this very box, so
        // the queries have to know the new place and not only the transform.
        ASSERT_TRUE(Physics::Raycast(moved + Vector3{0, 5, 0}, Vector3::down, hit, 10.0f));
        EXPECT_EQ(hit.collider.Get(), &box);
        // The same ray at the old place must find nothing: the collider may not be left behind
        // there.
        EXPECT_FALSE(Physics::Raycast(from + Vector3{0, 5, 0}, Vector3::down, hit, 10.0f));
        if (c.kind == Kind::Static || c.kind == Kind::Kinematic) {
            EXPECT_NEAR((moved - to).Magnitude(), 0.0f, 1e-4f);
        } else {
            // A teleport keeps the velocity: one step of it on top.
            EXPECT_NEAR((moved - (to + velocity * STEP)).Magnitude(), 0.0f, 1e-3f);
            EXPECT_NEAR((body->Velocity() - velocity).Magnitude(), 0.0f, 1e-4f);
        }
        if (body != nullptr) {
            // Checked after one more step, so that the body and its object are also compared in a
            // step in which nobody placed anything by hand.
            Steps(1);
            EXPECT_NEAR((body->Position() - o.GetTransform().Position()).Magnitude(), 0.0f, 1e-5f);
        }
    }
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
    // A finite value that is refused as well: a negative mass counts as an error like the
    // non-finite ones around it.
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
    // One error for each of the 19 calls above, so a setter that stays silent or reports twice
    // changes the count.
    EXPECT_EQ(capture.Count(LogLevel::Error), 19u);
    EXPECT_FALSE(Physics::Raycast(bad, Vector3::down, 10.0f));
    RaycastHit hit;
    EXPECT_FALSE(Physics::SphereCast(Vector3::zero, nan, Vector3::down, hit, 10.0f));
    Steps(3);
    EXPECT_TRUE(std::isfinite(body.Position().x) && std::isfinite(body.Position().y));
    // Both bad masses were refused, so the body still has the mass it started with.
    EXPECT_EQ(body.Mass(), 1.0f);
    // A transform set to NaN by hand refuses the value and reports it.
    body.GetTransform().SetPosition(bad);
    Steps(1);
    EXPECT_TRUE(std::isfinite(body.GetTransform().Position().x));
    EXPECT_TRUE(capture.Contains("non-finite position"));
}

// Every setter of the physics layer, fed NaN, +Inf and -Inf: each call logs one error naming
// the object, keeps the old value, and no bad number reaches the simulation.
TEST_F(PhysicsSystemTest, EverySetterRejectsNonFiniteValuesWithALoggedError) {
    auto& body = DynamicBox("Body", {0, 5, 0});
    // Without gravity the body does not move by itself, so a snapshot of its motion taken before a
    // step can be compared exactly with one taken after it.
    body.SetUseGravity(false);
    auto& shapes = Object("Shapes", {20, 0, 0});
    auto& box = shapes.AddComponent<BoxCollider>();
    auto& sphere = shapes.AddComponent<SphereCollider>();
    auto& capsule = shapes.AddComponent<CapsuleCollider>();
    auto& mesh = Object("Mesh", {30, 0, 0}).AddComponent<MeshCollider>();
    mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1});
    auto& terrain = Object("Terrain", {40, 0, 0}).AddComponent<TerrainCollider>();
    ASSERT_TRUE(terrain.SetHeights(2, 2, {0, 0, 0, 0}, {4, 1, 4}));
    auto& door = DynamicBox("Door", {-20, 1, 0});
    door.SetUseGravity(false);
    auto& hinge = door.GetSceneObject().AddComponent<HingeJoint>();
    auto& limb = DynamicBox("Limb", {-30, 1, 0});
    limb.SetUseGravity(false);
    auto& joint = limb.GetSceneObject().AddComponent<CharacterJoint>();
    auto& car = DynamicBox("Car", {-40, 1, 0});
    car.SetUseGravity(false);
    auto& wheel = Object("Wheel", {-40, 0.5f, 0});
    // The wheel is a child of the car's body, and its errors are expected to give the path
    // "Car/Wheel" instead of the bare name.
    wheel.GetTransform().SetParent(&car.GetTransform());
    auto& w = wheel.AddComponent<WheelCollider>();
    Steps(2);

    using Values = std::vector<float>;
    auto v3 = [](const Vector3& v) { return Values{v.x, v.y, v.z}; };
    auto q4 = [](const Quaternion& q) { return Values{q.x, q.y, q.z, q.w}; };
    // Thirteen numbers that describe how the body moves. They stand in for a getter where a call
    // has none of its own, such as AddForce or MovePosition: a bad value that got through would
    // show up here.
    auto motion = [&]() {
        Values out = v3(body.Velocity());
        for (float f : v3(body.AngularVelocity()))
            out.push_back(f);
        for (float f : v3(body.Position()))
            out.push_back(f);
        for (float f : q4(body.Rotation()))
            out.push_back(f);
        return out;
    };
    auto limit = [](const SoftJointLimit& l) {
        return Values{l.limit, l.bounciness, l.contactDistance};
    };
    auto spring = [](const JointSpring& s) { return Values{s.spring, s.damper, s.targetPosition}; };
    auto curve = [](const WheelFrictionCurve& c) {
        return Values{c.extremumSlip, c.extremumValue, c.asymptoteSlip, c.asymptoteValue,
                      c.stiffness};
    };
    // The set function puts the bad number into one component and keeps the others finite, so a
    // setter that checks only some of its components is caught. The read function returns the
    // state that must survive the call.
    struct Case {
        const char* name;
        std::function<void(float)> set;
        std::function<Values()> read;
        const char* where;  // text the error names
    };
    const std::vector<Case> cases = {
        {"RigidBody.SetMass", [&](float f) { body.SetMass(f); },
         [&] { return Values{body.Mass()}; }, "\"Body\""},
        {"RigidBody.SetDrag", [&](float f) { body.SetDrag(f); },
         [&] { return Values{body.Drag()}; }, "\"Body\""},
        {"RigidBody.SetAngularDrag", [&](float f) { body.SetAngularDrag(f); },
         [&] { return Values{body.AngularDrag()}; }, "\"Body\""},
        {"RigidBody.SetMaxAngularVelocity", [&](float f) { body.SetMaxAngularVelocity(f); },
         [&] { return Values{body.MaxAngularVelocity()}; }, "\"Body\""},
        {"RigidBody.SetSleepThreshold", [&](float f) { body.SetSleepThreshold(f); },
         [&] { return Values{body.SleepThreshold()}; }, "\"Body\""},
        {"RigidBody.SetVelocity",
         [&](float f) {
             body.SetVelocity({0, f, 0});
         },
         motion, "\"Body\""},
        {"RigidBody.SetAngularVelocity",
         [&](float f) {
             body.SetAngularVelocity({f, 0, 0});
         },
         motion, "\"Body\""},
        {"RigidBody.SetCenterOfMass",
         [&](float f) {
             body.SetCenterOfMass({0, 0, f});
         },
         [&] { return v3(body.CenterOfMass()); }, "\"Body\""},
        {"RigidBody.SetInertiaTensor",
         [&](float f) {
             body.SetInertiaTensor({f, 1, 1});
         },
         [&] { return v3(body.InertiaTensor()); }, "\"Body\""},
        {"RigidBody.SetPosition",
         [&](float f) {
             body.SetPosition({f, 0, 0});
         },
         motion, "\"Body\""},
        {"RigidBody.SetRotation",
         [&](float f) {
             body.SetRotation({0, f, 0, 1});
         },
         motion, "\"Body\""},
        {"RigidBody.MovePosition",
         [&](float f) {
             body.MovePosition({0, 0, f});
         },
         motion, "\"Body\""},
        {"RigidBody.MoveRotation",
         [&](float f) {
             body.MoveRotation({f, 0, 0, 1});
         },
         motion, "\"Body\""},
        {"RigidBody.AddForce",
         [&](float f) {
             body.AddForce({f, 0, 0}, ForceMode::Impulse);
         },
         motion, "\"Body\""},
        {"RigidBody.AddRelativeForce",
         [&](float f) {
             body.AddRelativeForce({0, f, 0}, ForceMode::VelocityChange);
         },
         motion, "\"Body\""},
        {"RigidBody.AddForceAtPosition force",
         [&](float f) {
             body.AddForceAtPosition({0, 0, f}, {0, 5, 0}, ForceMode::Impulse);
         },
         motion, "\"Body\""},
        {"RigidBody.AddForceAtPosition point",
         [&](float f) {
             // Here the force is good and only the point is bad; the case before has it the other
             // way round, so both arguments are covered.
             body.AddForceAtPosition({1, 0, 0}, {0, f, 0}, ForceMode::Impulse);
         },
         motion, "\"Body\""},
        {"RigidBody.AddTorque",
         [&](float f) {
             body.AddTorque({f, 0, 0}, ForceMode::Acceleration);
         },
         motion, "\"Body\""},
        {"RigidBody.AddRelativeTorque",
         [&](float f) {
             body.AddRelativeTorque({0, 0, f}, ForceMode::Force);
         },
         motion, "\"Body\""},
        {"BoxCollider.SetCenter",
         [&](float f) {
             box.SetCenter({f, 0, 0});
         },
         [&] { return v3(box.Center()); }, "\"Shapes\""},
        {"BoxCollider.SetSize",
         [&](float f) {
             box.SetSize({1, f, 1});
         },
         [&] { return v3(box.Size()); }, "\"Shapes\""},
        {"SphereCollider.SetCenter",
         [&](float f) {
             sphere.SetCenter({0, f, 0});
         },
         [&] { return v3(sphere.Center()); }, "\"Shapes\""},
        {"SphereCollider.SetRadius", [&](float f) { sphere.SetRadius(f); },
         [&] { return Values{sphere.Radius()}; }, "\"Shapes\""},
        {"CapsuleCollider.SetCenter",
         [&](float f) {
             capsule.SetCenter({0, 0, f});
         },
         [&] { return v3(capsule.Center()); }, "\"Shapes\""},
        {"CapsuleCollider.SetRadius", [&](float f) { capsule.SetRadius(f); },
         [&] { return Values{capsule.Radius()}; }, "\"Shapes\""},
        {"CapsuleCollider.SetHeight", [&](float f) { capsule.SetHeight(f); },
         [&] { return Values{capsule.Height()}; }, "\"Shapes\""},
        {"MeshCollider.SetMesh",
         [&](float f) {
             mesh.SetMesh({{0, 0, 0}, {f, 0, 0}, {0, 0, 1}}, {0, 2, 1});
         },
         [&] { return Values{static_cast<float>(mesh.Vertices().size())}; }, "\"Mesh\""},
        {"TerrainCollider.SetHeights height",
         [&](float f) {
             // The read function returns both the height at index 1 and the width, since a refused
             // call must leave the old heights and the old size together.
             terrain.SetHeights(2, 2, {0, f, 0, 0}, {4, 1, 4});
         },
         [&] {
             return Values{terrain.Heights()[1], terrain.Size().x};
         },
         "\"Terrain\""},
        {"TerrainCollider.SetHeights size",
         [&](float f) {
             terrain.SetHeights(2, 2, {0, 0, 0, 0}, {f, 1, 4});
         },
         [&] {
             return Values{terrain.Heights()[1], terrain.Size().x};
         },
         "\"Terrain\""},
        {"Joint.SetAnchor",
         [&](float f) {
             hinge.SetAnchor({f, 0, 0});
         },
         [&] { return v3(hinge.Anchor()); }, "\"Door\""},
        {"Joint.SetAxis",
         [&](float f) {
             hinge.SetAxis({0, f, 0});
         },
         [&] { return v3(hinge.Axis()); }, "\"Door\""},
        {"Joint.SetConnectedAnchor",
         [&](float f) {
             hinge.SetConnectedAnchor({0, 0, f});
         },
         [&] { return v3(hinge.ConnectedAnchor()); }, "\"Door\""},
        {"HingeJoint.SetSpring spring",
         [&](float f) {
             // The three spring cases feed each field of the struct in turn, with finite numbers
             // in the other two.
             hinge.SetSpring({f, 1, 0});
         },
         [&] { return spring(hinge.Spring()); }, "\"Door\""},
        {"HingeJoint.SetSpring damper",
         [&](float f) {
             hinge.SetSpring({1, f, 0});
         },
         [&] { return spring(hinge.Spring()); }, "\"Door\""},
        {"HingeJoint.SetSpring target",
         [&](float f) {
             hinge.SetSpring({1, 1, f});
         },
         [&] { return spring(hinge.Spring()); }, "\"Door\""},
        {"CharacterJoint.SetSwingAxis",
         [&](float f) {
             joint.SetSwingAxis({f, 1, 0});
         },
         [&] { return v3(joint.SwingAxis()); }, "\"Limb\""},
        {"CharacterJoint.SetLowTwistLimit",
         [&](float f) {
             joint.SetLowTwistLimit({f, 0, 0});
         },
         [&] { return limit(joint.LowTwistLimit()); }, "\"Limb\""},
        {"CharacterJoint.SetHighTwistLimit",
         [&](float f) {
             joint.SetHighTwistLimit({10, f, 0});
         },
         [&] { return limit(joint.HighTwistLimit()); }, "\"Limb\""},
        {"CharacterJoint.SetSwing1Limit",
         [&](float f) {
             joint.SetSwing1Limit({10, 0, f});
         },
         [&] { return limit(joint.Swing1Limit()); }, "\"Limb\""},
        {"CharacterJoint.SetSwing2Limit",
         [&](float f) {
             joint.SetSwing2Limit({f, 0, 0});
         },
         [&] { return limit(joint.Swing2Limit()); }, "\"Limb\""},
        {"WheelCollider.SetCenter",
         [&](float f) {
             w.SetCenter({0, f, 0});
         },
         [&] { return v3(w.Center()); }, "\"Car/Wheel\""},
        {"WheelCollider.SetRadius", [&](float f) { w.SetRadius(f); },
         [&] { return Values{w.Radius()}; }, "\"Car/Wheel\""},
        {"WheelCollider.SetSuspensionDistance", [&](float f) { w.SetSuspensionDistance(f); },
         [&] { return Values{w.SuspensionDistance()}; }, "\"Car/Wheel\""},
        {"WheelCollider.SetMass", [&](float f) { w.SetMass(f); }, [&] { return Values{w.Mass()}; },
         "\"Car/Wheel\""},
        {"WheelCollider.SetWheelDampingRate", [&](float f) { w.SetWheelDampingRate(f); },
         [&] { return Values{w.WheelDampingRate()}; }, "\"Car/Wheel\""},
        {"WheelCollider.SetSuspensionSpring",
         [&](float f) {
             w.SetSuspensionSpring({1000, 100, f});
         },
         [&] { return spring(w.SuspensionSpring()); }, "\"Car/Wheel\""},
        {"WheelCollider.SetForwardFriction",
         [&](float f) {
             w.SetForwardFriction({f, 1, 0.8f, 0.5f, 1});
         },
         [&] { return curve(w.ForwardFriction()); }, "\"Car/Wheel\""},
        {"WheelCollider.SetSidewaysFriction",
         [&](float f) {
             w.SetSidewaysFriction({0.2f, 1, 0.5f, 0.75f, f});
         },
         [&] { return curve(w.SidewaysFriction()); }, "\"Car/Wheel\""},
        {"WheelCollider.SetMotorTorque", [&](float f) { w.SetMotorTorque(f); },
         [&] { return Values{w.MotorTorque()}; }, "\"Car/Wheel\""},
        {"WheelCollider.SetBrakeTorque", [&](float f) { w.SetBrakeTorque(f); },
         [&] { return Values{w.BrakeTorque()}; }, "\"Car/Wheel\""},
        {"WheelCollider.SetSteerAngle", [&](float f) { w.SetSteerAngle(f); },
         [&] { return Values{w.SteerAngle()}; }, "\"Car/Wheel\""},
        {"Physics.SetGravity",
         [&](float f) {
             // Gravity belongs to no object, so the error is expected to name the call itself.
             Physics::SetGravity({0, f, 0});
         },
         [&] { return v3(Physics::Gravity()); }, "Physics.SetGravity"},
    };
    const float bads[] = {std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
    for (const Case& c : cases) {
        for (float bad : bads) {
            SCOPED_TRACE(::testing::Message() << c.name << " given " << bad);
            const Values before = c.read();
            // Made anew for each call, so the count below belongs to that one call alone.
            LogCapture capture;
            c.set(bad);
            EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
            ASSERT_FALSE(capture.Lines().empty());
            // Searches the text of the first line for the expected name, because an error that
            // does not say which object is at fault is of little use in a large scene.
            EXPECT_NE(capture.Lines()[0].text.find(c.where), std::string::npos)
                << capture.Lines()[0].text;
            // Forces and requested moves may take effect only during a step, so the state is
            // compared after one and not directly after the call.
            Steps(1);
            // The comparison is exact. A NaN is not equal even to itself, so one that was stored
            // anywhere in these numbers fails the check too.
            EXPECT_EQ(c.read(), before);
        }
    }
    // A material with bad numbers is reported once and gives its contacts the default friction.
    auto& ground = Ground();
    auto bad = std::make_shared<PhysicMaterial>("Broken");
    // The fields of a material are plain data with no setter that could refuse a value, so bad
    // numbers can only be noticed where the material is used.
    bad->dynamicFriction = std::numeric_limits<float>::quiet_NaN();
    bad->bounciness = std::numeric_limits<float>::infinity();
    {
        LogCapture capture;
        ground.SetSharedMaterial(bad);
        // Placed 0.1 m above its rest height over the new ground, so that it lands and uses the
        // broken material for most of the run.
        body.SetPosition({0, 0.6f, 0});
        body.SetUseGravity(true);
        Run(1.0f);
        // Two bad fields and a whole second of contact still make a single error.
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(capture.Contains("PhysicMaterial \"Broken\" on \"Ground\""));
    }
    for (float f : motion())
        EXPECT_TRUE(std::isfinite(f));
    // Resting at half its height shows that the infinite bounciness did not reach the solver.
    EXPECT_NEAR(body.Position().y, 0.5f, 0.02f);
}

// A body pushed out of finite space every step is stopped every step, but reported the 1st,
// 10th and 100th time only.
TEST_F(PhysicsSystemTest, LeavingFiniteSpaceAgainAndAgainIsReportedRarely) {
    LogCapture capture;
    auto& body = DynamicBox("Rocket", {0, 1, 0});
    body.SetUseGravity(false);
    for (int i = 0; i < 150; ++i) {
        // Set again in each step, because a body that left finite space is stopped and would
        // otherwise stay at rest. The value is just below the largest float, about 3.4e38.
        body.SetVelocity({0, 3.0e38f, 0});
        Steps(1);
        // The body must be back at its starting height after each step, including those that write
        // no report.
        ASSERT_NEAR(body.Position().y, 1.0f, 1e-3f);
    }
    // In 150 steps the reports fall on the 1st, the 10th and the 100th time.
    EXPECT_EQ(capture.Count(LogLevel::Error), 3u);
    EXPECT_TRUE(capture.Contains("(100 times)"));
}

TEST_F(PhysicsSystemTest, BodyLeavingFiniteSpaceIsStoppedAndReported) {
    LogCapture capture;
    auto& body = DynamicBox("Rocket", {0, 1, 0});
    body.SetUseGravity(false);
    // The smaller speed covers 1.0e8 * 0.02 = 2,000,000 m in a step. That is an ordinary finite
    // number, yet it is expected to be treated like the huge one: back to the old position, with
    // no velocity left.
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
    // Five steps at 1 m/s make about 0.1 m, so half of that is enough to show that the body moves
    // again.
    EXPECT_GT(body.Position().x, 0.05f);
}

TEST_F(PhysicsSystemTest, SteadyStepsAndQueriesDoNotAllocate) {
    Ground();
    // Five columns of four boxes, stacked 1.1 m apart, so each falls the last few centimetres onto
    // the one below and the scene has many contacts once it has settled.
    for (int i = 0; i < 20; ++i)
        DynamicBox("Box" + std::to_string(i),
                   {static_cast<float>(i % 5) * 1.5f, 0.5f + static_cast<float>(i / 5) * 1.1f, 0});
    auto& watcher = DynamicSphere("Watched", {-5, 0.5f, 0});
    auto& log = watcher.GetSceneObject().AddComponent<ContactLog>();
    log.lines.reserve(10000);
    log.relativeVelocities.reserve(10000);
    log.normals.reserve(10000);
    // The result lists are shared by the queries and get their room in advance, so that filling
    // them is not counted as an allocation of the physics code.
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
    // The order matters: the stacks settle first, then one round of queries lets buffers that are
    // kept between calls reach their size, and a short run follows. Counting earlier would include
    // this first-time growth.
    Run(3.0f);
    queries();
    Run(0.5f);
    tarnwick::test::StartCountingAllocations();
    Run(1.0f);
    for (int i = 0; i < 20; ++i)
        queries();
    // The counted part holds one second of steps and 20 rounds of seven queries. The expected
    // number is exactly zero, because even a rare allocation would come back again and again in a
    // long session.
    EXPECT_EQ(tarnwick::test::StopCountingAllocations(), 0u);
}

}  // namespace
