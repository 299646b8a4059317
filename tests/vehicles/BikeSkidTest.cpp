#include "game/vehicles/BikeSkid.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicles/SkidMarksDestr.h"
#include "tests/vehicles/VehicleFixture.h"

using namespace engine;
using tarnwick::test::VehicleFixture;

namespace {

struct BikeSkidTest : VehicleFixture {
    std::vector<SkidMarksDestr*> Marks() {
        std::vector<SkidMarksDestr*> out;
        world.FindObjectsOfType(out);
        return out;
    }
};

}  // namespace

TEST_F(BikeSkidTest, ADecalFadesByItsStepEveryFrameAndIsGoneAfterThreeSeconds) {
    auto& decal = SceneObject::Create("Decal");
    auto& destr = decal.AddComponent<SkidMarksDestr>();
    auto shared = Material::Create("Mark", Color(0, 0, 0, 0.75f));
    auto& child = SceneObject::Create("Mark");
    child.GetTransform().SetParent(&decal.GetTransform(), false);
    child.AddComponent<MeshRenderer>().material = shared;
    EXPECT_EQ(destr.destoryThisTime, 3);
    EXPECT_FLOAT_EQ(destr.alphaFade, 0.001f);
    const float frame = 1.0f / 60.0f;
    world.Step(frame);
    ASSERT_NE(destr.skidMat, nullptr);
    // Its own copy: other decals of the same template fade on their own clocks.
    EXPECT_NE(destr.skidMat, shared);
    EXPECT_FLOAT_EQ(shared->color.a, 0.75f);
    EXPECT_NEAR(destr.skidMat->color.a, 0.75f - 0.001f, 1e-6f);
    for (int i = 0; i < 9; ++i)
        world.Step(frame);
    EXPECT_NEAR(destr.skidMat->color.a, 0.75f - 0.01f, 1e-5f);
    Ref<SceneObject> ref(&decal);
    world.Run(2.8f, frame);
    EXPECT_TRUE(ref);
    world.Run(0.25f, frame);
    EXPECT_FALSE(ref);
}

TEST_F(BikeSkidTest, ASlidingRearLeavesAChainOfMarksEachLookingBackAtTheLast) {
    Ground();
    controlHub& h = Scenario();
    BikeController& bike = Bike();
    auto& skid = *bike.GetSceneObject().GetComponent<BikeSkid>();
    Steps(30);
    bike.m_body->SetVelocity({0.0f, 0.0f, 12.0f});
    Steps(1);
    EXPECT_EQ(skid.MarksMade(), 0);
    EXPECT_EQ(skid.lastSkidMarkPos, Vector3::zero);
    h.rearBrakeOn = true;
    // The grip goes below half after a few steps; the first contact only seeds the chain.
    int steps = 0;
    while (skid.lastSkidMarkPos == Vector3::zero && steps < 60) {
        Steps(1);
        ++steps;
    }
    ASSERT_NE(skid.lastSkidMarkPos, Vector3::zero);
    EXPECT_EQ(skid.MarksMade(), 0);
    EXPECT_NEAR(skid.lastSkidMarkPos.y, 0.02f, 0.02f);
    Steps(10);
    EXPECT_EQ(skid.MarksMade(), 10);
    std::vector<SkidMarksDestr*> marks = Marks();
    ASSERT_EQ(marks.size(), 10u);  // the template is inactive and not counted
    // Each mark looks back along the track (towards -Z while riding towards +Z).
    for (SkidMarksDestr* m : marks) {
        EXPECT_LT(m->GetTransform().Forward().z, -0.9f);
        EXPECT_TRUE(m->GetSceneObject().ActiveSelf());
        EXPECT_NEAR(m->GetTransform().LocalScale().x, 1.0f, 1e-6f);
    }
    // Released, no new marks; the chain's last point is kept.
    h.rearBrakeOn = false;
    Steps(40);
    const int made = skid.MarksMade();
    Steps(10);
    EXPECT_EQ(skid.MarksMade(), made);
    EXPECT_NE(skid.lastSkidMarkPos, Vector3::zero);
}

TEST_F(BikeSkidTest, MarkCountStaysBoundedByTheirLifetime) {
    Ground();
    controlHub& h = Scenario();
    BikeController& bike = Bike();
    Steps(30);
    h.rearBrakeOn = true;
    std::size_t most = 0;
    for (int i = 0; i < 300; ++i) {
        // Keep it sliding at a steady speed.
        Vector3 v = bike.m_body->Velocity();
        v.z = 12.0f;
        bike.m_body->SetVelocity(v);
        Steps(1);
        most = std::max(most, Marks().size());
    }
    // 50 steps a second for 3 s, and a frame of slack for the deferred removal.
    EXPECT_LE(most, 152u);
    EXPECT_GE(most, 140u);
}
