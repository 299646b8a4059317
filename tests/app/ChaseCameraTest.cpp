// Pictures of a scene whose camera stands still follow the player from behind and above; a
// scene with an orbit camera keeps its own.
#include "app/ChaseCamera.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace {

using engine::Vector3;

TEST(ChaseCameraTest, TheMainCameraFollowsThePlayerFromBehindAndLooksAtIt) {
    engine::World world;
    world.AddSystem<ChaseCamera>();
    engine::SceneObject& camera = engine::SceneObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    camera.GetTransform().SetPosition({-12.0f, 22.0f, -62.0f});  // a far overview
    engine::SceneObject& player = engine::SceneObject::Create("Player");
    player.GetTransform().SetPosition({5.0f, 0.0f, 3.0f});  // facing +z

    world.Step(1.0f / 60.0f);
    const Vector3 at = camera.GetTransform().Position();
    EXPECT_NEAR(at.x, 5.0f, 1e-3f);
    EXPECT_NEAR(at.y, ChaseCamera::HEIGHT, 1e-3f);
    EXPECT_NEAR(at.z, 3.0f - ChaseCamera::DISTANCE, 1e-3f);
    const Vector3 toPlayer = (player.GetTransform().Position() - at).Normalized();
    EXPECT_GT(Vector3::Dot(camera.GetTransform().Forward(), toPlayer), 0.95f);

    // The player runs on: the camera follows smoothly, never jumping the whole way at once.
    player.GetTransform().SetPosition({5.0f, 0.0f, 13.0f});
    world.Step(1.0f / 60.0f);
    const float z = camera.GetTransform().Position().z;
    EXPECT_GT(z, 3.0f - ChaseCamera::DISTANCE);
    EXPECT_LT(z, 13.0f - ChaseCamera::DISTANCE);
    for (int i = 0; i < 240; ++i)
        world.Step(1.0f / 60.0f);
    EXPECT_NEAR(camera.GetTransform().Position().z, 13.0f - ChaseCamera::DISTANCE, 0.05f);
}

}  // namespace
