#include "game/camera/CameraAvoidObstacles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr float RADIUS_60_16_9 = 0.35333f;  // half-diagonal of the 0.3 m near plane

// A rig 1 m above the origin looking along +Z, its socket child and the camera under the socket
// (60 degrees, 16:9, near plane 0.3 m).
struct CameraAvoidObstaclesTest : ::testing::Test {
    World world;
    SceneObject& rig = SceneObject::Create("Rig");
    SceneObject& socket = SceneObject::Create("CollisionSocket");
    SceneObject& cameraObject = SceneObject::Create("Camera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    CameraAvoidObstacles& boom = rig.AddComponent<CameraAvoidObstacles>();

    CameraAvoidObstaclesTest() {
        rig.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
        socket.GetTransform().SetParent(&rig.GetTransform(), false);
        cameraObject.GetTransform().SetParent(&socket.GetTransform(), false);
        camera.fieldOfView = 60.0f;
        camera.nearClipPlane = 0.3f;
        camera.SetAspect(16.0f / 9.0f);
        boom.SpeedDamp = 0.2f;
    }

    // A wall across the boom that the swept sphere touches after `travel` metres: its face lies
    // one sphere radius further back.
    SceneObject& WallBehind(float travel) {
        SceneObject& wall = SceneObject::Create("Wall");
        wall.AddComponent<BoxCollider>().SetSize({10.0f, 10.0f, 0.5f});
        wall.GetTransform().SetPosition({0.0f, 1.0f, -(travel + RADIUS_60_16_9 + 0.25f)});
        return wall;
    }

    void Run(float seconds) { world.Run(seconds, FRAME); }
    float SocketZ() const { return socket.GetTransform().LocalPosition().z; }
};

}  // namespace

TEST_F(CameraAvoidObstaclesTest, RadiusIsTheHalfDiagonalOfTheNearPlaneAndReplacesTheSetting) {
    EXPECT_NEAR(CameraAvoidObstacles::CameraCollisionRadius(camera, 1.0f), RADIUS_60_16_9, 1e-4f);
    EXPECT_NEAR(CameraAvoidObstacles::CameraCollisionRadius(camera, 2.0f), 2.0f * RADIUS_60_16_9,
                1e-4f);
    boom.CollisionRadius = 5.0f;
    world.Step(FRAME);
    EXPECT_NEAR(boom.CollisionRadius, RADIUS_60_16_9, 1e-4f);
}

TEST_F(CameraAvoidObstaclesTest, WithAnEmptyMaskNothingBlocksAndTheSocketSettlesAtTheFullLength) {
    WallBehind(1.2f);
    Run(3.0f);
    EXPECT_NEAR(SocketZ(), -3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(socket.GetTransform().LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(socket.GetTransform().LocalPosition().y, 0.0f);
    // The camera sits behind the socket by its near-clip distance.
    EXPECT_EQ(cameraObject.GetTransform().LocalPosition(), Vector3(0.0f, 0.0f, -0.3f));
}

TEST_F(CameraAvoidObstaclesTest, WallPullsTheSocketToTheSphereContactAndReleasingItGlidesBack) {
    boom.CollisionMask = LayerMask::Only(0);
    SceneObject& wall = WallBehind(1.2f);
    world.Step(FRAME);
    // Damped, not a jump: the first frame covers only part of the way.
    EXPECT_LT(SocketZ(), 0.0f);
    EXPECT_GT(SocketZ(), -1.2f);
    Run(2.0f);
    EXPECT_NEAR(SocketZ(), -1.2f, 2e-3f);

    Destroy(&wall);
    world.Step(FRAME);
    Run(0.2f);  // about one smooth time: well on the way, not there yet
    EXPECT_LT(SocketZ(), -1.5f);
    EXPECT_GT(SocketZ(), -3.0f);
    Run(3.0f);
    EXPECT_NEAR(SocketZ(), -3.0f, 1e-3f);
}

TEST_F(CameraAvoidObstaclesTest, ZeroSmoothTimeSnapsInOneFrame) {
    boom.SpeedDamp = 0.0f;
    boom.CollisionMask = LayerMask::Only(0);
    WallBehind(2.0f);
    world.Step(FRAME);
    world.Step(FRAME);
    EXPECT_NEAR(SocketZ(), -2.0f, 2e-3f);
}

TEST_F(CameraAvoidObstaclesTest, WallsOnOtherLayersAndTheBoomTurningAwayDoNotBlock) {
    boom.CollisionMask = LayerMask::Only(8);
    WallBehind(1.0f);  // layer 0
    Run(2.0f);
    EXPECT_NEAR(SocketZ(), -3.0f, 1e-3f);

    // Turned round, the rig looks at the wall and sweeps away from it.
    boom.CollisionMask = LayerMask::Only(0);
    rig.GetTransform().SetRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
    Run(2.0f);
    EXPECT_NEAR(SocketZ(), -3.0f, 1e-3f);
}

TEST_F(CameraAvoidObstaclesTest, ARigWithoutSocketOrCameraMovesNothing) {
    socket.SetName("Socket");
    socket.GetTransform().SetLocalPosition({0.0f, 0.0f, -0.5f});
    Run(0.5f);
    EXPECT_EQ(socket.GetTransform().LocalPosition(), Vector3(0.0f, 0.0f, -0.5f));
    EXPECT_EQ(cameraObject.GetTransform().LocalPosition(), Vector3::zero);

    socket.SetName("CollisionSocket");
    Destroy(&camera);
    Run(0.5f);
    EXPECT_EQ(socket.GetTransform().LocalPosition(), Vector3(0.0f, 0.0f, -0.5f));
}

TEST_F(CameraAvoidObstaclesTest, SteadyFramesAllocateNothing) {
    boom.CollisionMask = LayerMask::Only(0);
    WallBehind(1.2f);
    Run(0.5f);
    tarnwick::test::StartCountingAllocations();
    for (int i = 0; i < 50; ++i)
        boom.OnLateFrame();
    EXPECT_EQ(tarnwick::test::StopCountingAllocations(), 0u);
}
