/*
 * Drops a cube from high up and compares its velocity with no input, with a held axis, and again
 * after release, to show that input lets gravity build up while its absence cancels all motion.
 */
#include "game/scene/CubeMove.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "tests/scene/SceneRig.h"

using namespace engine;

namespace {

TEST(CubeMoveTest, DrivesTheBodyKeepingItsFallSpeedAndStopsDeadWithoutInput) {
    scene_test::SceneRig rig;
    SceneObject& cube = rig.Active().CreateObject("Cube");
    cube.GetTransform().SetPosition({0, 50, 0});
    cube.AddComponent<BoxCollider>();
    RigidBody& body = cube.AddComponent<RigidBody>();
    cube.AddComponent<CubeMove>();
    rig.Frames(30, 0.02f);  // falling, no input: the velocity is zeroed every frame
    EXPECT_EQ(body.Velocity(), Vector3::zero);
    rig.script.SetAxis("Horizontal", 1.0f);
    rig.Frames(30, 0.02f);
    EXPECT_NEAR(body.Velocity().x, 5.0f, 1e-3f);
    EXPECT_NEAR(body.Velocity().z, 0.0f, 1e-3f);
    // The 30 frames cover 0.6 s starting from zero speed, so the loose bound of -3 leaves room for
    // how the physics steps divide the time.
    EXPECT_LT(body.Velocity().y, -3.0f);  // gravity keeps acting on the fall
    rig.script.SetAxis("Horizontal", 0.0f);
    rig.Frames(1, 0.02f);
    EXPECT_EQ(body.Velocity(), Vector3::zero);
}

}  // namespace
