#include "engine/physics/HingeJoint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/PhysicsFixture.h"

using namespace engine;
using tarnwick::test::PhysicsFixture;

namespace {

struct HingeJointTest : PhysicsFixture {
    // A door: a 1 m wide panel hinged to the world about a vertical axis at its left edge.
    RigidBody& Door() {
        auto& o = Object("Door", {0.5f, 1, 0});
        o.AddComponent<BoxCollider>().SetSize({1, 2, 0.1f});
        auto& body = o.AddComponent<RigidBody>();
        body.SetUseGravity(false);
        auto& hinge = o.AddComponent<HingeJoint>();
        hinge.SetAnchor({-0.5f, 0, 0});
        hinge.SetAxis({0, 3, 0});  // any length
        return body;
    }
};

TEST_F(HingeJointTest, SpringReturnsToItsTarget) {
    auto& door = Door();
    auto& hinge = *door.GetSceneObject().GetComponent<HingeJoint>();
    hinge.SetUseSpring(true);
    hinge.SetSpring({20, 4, 30});
    Run(5.0f);
    EXPECT_NEAR(hinge.Angle(), 30.0f, 2.0f);
    EXPECT_NEAR(hinge.Velocity(), 0.0f, 2.0f);
    // The hinge holds: the edge stays on the axis.
    const Vector3 edge = door.Position() + door.Rotation() * Vector3{-0.5f, 0, 0};
    EXPECT_NEAR((edge - Vector3{0, 1, 0}).Magnitude(), 0.0f, 0.02f);
    // Knocked away, it swings back.
    door.SetAngularVelocity({0, 24, 0});
    Steps(3);
    EXPECT_GT(std::fabs(hinge.Angle() - 30.0f), 5.0f);
    Run(5.0f);
    EXPECT_NEAR(hinge.Angle(), 30.0f, 2.0f);
    hinge.SetSpring({20, 4, -45});
    Run(5.0f);
    EXPECT_NEAR(hinge.Angle(), -45.0f, 2.0f);
}

TEST_F(HingeJointTest, OnlyTurnsAboutItsAxis) {
    auto& door = Door();
    door.SetAngularVelocity({3, 2, 3});
    door.SetVelocity({1, 1, 1});
    Run(1.0f);
    const Vector3 up = door.Rotation() * Vector3::up;
    EXPECT_GT(up.y, 0.99f);
}

TEST_F(HingeJointTest, AddedAndDestroyedAtRunTime) {
    // A box carried on a sprung hinge by a kinematic holder, then dropped.
    auto& holder = Object("Holder", {0, 2, 0});
    holder.AddComponent<SphereCollider>().SetRadius(0.1f);
    auto& holderBody = holder.AddComponent<RigidBody>();
    holderBody.SetIsKinematic(true);
    auto& box = DynamicBox("Box", {0, 1.5f, 0}, {0.4f, 0.4f, 0.4f});
    Steps(2);
    auto& hinge = box.GetSceneObject().AddComponent<HingeJoint>();
    hinge.SetConnectedBody(&holderBody);
    hinge.SetAnchor({0, 0.5f, 0});
    hinge.SetAxis({1, 1, 0});
    hinge.SetAutoConfigureConnectedAnchor(false);
    hinge.SetConnectedAnchor({0, 0, 0});
    hinge.SetUseSpring(true);
    hinge.SetSpring({100, 0, 0});
    Run(1.0f);
    EXPECT_NEAR(box.Position().y, 1.5f, 0.05f);
    Destroy(&hinge);
    Run(0.5f);
    EXPECT_LT(box.Position().y, 0.5f);
}

TEST_F(HingeJointTest, DisabledLetsGoAndEnabledAgainHoldsWhereTheDoorIsThen) {
    auto& door = Door();
    auto& hinge = *door.GetSceneObject().GetComponent<HingeJoint>();
    door.SetUseGravity(true);
    Run(0.5f);
    EXPECT_NEAR(door.Position().y, 1.0f, 0.02f);  // held up by the hinge
    hinge.SetEnabled(false);
    Run(0.3f);
    const float dropped = door.Position().y;
    EXPECT_LT(dropped, 0.7f);
    door.SetVelocity(Vector3::zero);
    hinge.SetEnabled(true);
    Run(0.5f);
    EXPECT_NEAR(door.Position().y, dropped, 0.02f);
    // A spring set while running starts to act at once.
    door.SetUseGravity(false);
    hinge.SetUseSpring(true);
    hinge.SetSpring({20, 4, 50});
    Run(5.0f);
    EXPECT_NEAR(hinge.Angle(), 50.0f, 2.0f);
}

}  // namespace
