#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "tests/physics/ContactEventLog.h"
#include "tests/physics/PhysicsFixture.h"

// The broadphase pair filter works from a record per collision object, refreshed when a body or
// collider changes: pairs must appear and disappear after changes made once the objects are in
// the simulation (layer, trigger flag, kind, a body's solids) as they do for objects built so.
using namespace engine;
using tarnwick::test::ContactEvents;
using tarnwick::test::PhysicsFixture;

namespace {

struct PhysicsWorldPairFilterTest : ContactEvents, PhysicsFixture {
    RigidBody& FloatingBox(const std::string& name, const Vector3& position) {
        RigidBody& body = DynamicBox(name, position);
        body.SetUseGravity(false);
        Logged(body.GetSceneObject());
        return body;
    }
    BoxCollider& Zone(const Vector3& position) {
        auto& o = Logged(Object("Zone", position));
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize({3, 3, 3});
        box.SetIsTrigger(true);
        return box;
    }
};

TEST_F(PhysicsWorldPairFilterTest, LayerTriggerAndKindChangesAfterAddingRefilterPairs) {
    Physics::IgnoreLayerCollision(8, 0);
    BoxCollider& zone = Zone({0, 0, 0});
    RigidBody& box = FloatingBox("Box", {0, 0, 0});
    Steps(2);
    EXPECT_EQ(Take(), "Zone tenter Box\nBox tenter Zone\n");
    // Onto a layer that ignores the zone's: the body is paired anew, without the zone.
    box.GetSceneObject().SetLayer(8);
    Steps(2);
    EXPECT_EQ(Take(), "Zone texit Box\nBox texit Zone\n");
    box.GetSceneObject().SetLayer(0);
    Steps(2);
    EXPECT_EQ(Take(), "Zone tenter Box\nBox tenter Zone\n");
    // The zone turns solid: a static solid against a dynamic body collides.
    zone.SetIsTrigger(false);
    Steps(2);
    EXPECT_EQ(Take(), "Zone texit Box\nBox texit Zone\nZone enter Box\nBox enter Zone\n");
    // Back to a trigger, then the body kinematic: a trigger still reports a kinematic body.
    zone.SetIsTrigger(true);
    box.SetIsKinematic(true);
    box.SetPosition({0, 0, 0});
    Steps(2);
    EXPECT_EQ(Take(), "Zone exit Box\nBox exit Zone\nZone tenter Box\nBox tenter Zone\n");
    Physics::IgnoreLayerCollision(8, 0, false);
}

TEST_F(PhysicsWorldPairFilterTest, KinematicBodiesPairOnceOneTurnsDynamic) {
    RigidBody& a = FloatingBox("A", {0, 0, 0});
    RigidBody& b = FloatingBox("B", {0.5f, 0, 0});
    a.SetIsKinematic(true);
    b.SetIsKinematic(true);
    Steps(3);
    EXPECT_EQ(Take(), "");  // two kinematic solids: nothing to report
    b.SetIsKinematic(false);
    Steps(3);
    EXPECT_EQ(Take(), "A enter B\nB enter A\n");
}

TEST_F(PhysicsWorldPairFilterTest, ABodyPairsOnceItHasASolidAndStopsWhenItLosesIt) {
    Zone({0, 0, 0});
    auto& carrier = Logged(Object("Carrier", {0, 0, 0}));
    carrier.AddComponent<RigidBody>().SetUseGravity(false);
    Steps(2);
    EXPECT_EQ(Take(), "");  // a body without colliders pairs with nothing
    auto& part = Object("Part", {0, 0, 0});
    part.GetTransform().SetParent(&carrier.GetTransform());
    BoxCollider& box = part.AddComponent<BoxCollider>();
    Steps(2);
    EXPECT_EQ(Take(), "Zone tenter Part\nCarrier tenter Zone\n");
    Destroy(&box);
    Steps(2);
    EXPECT_EQ(Take(), "Zone texit Part\nCarrier texit Zone\n");
}

}  // namespace
