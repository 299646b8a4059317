#include "game/camera/TPCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/character/INC.h"
#include "tests/character/CharacterCourse.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;
using Tarnwick::INC;
using Tarnwick::Runtime::LocomotionType;
using Tarnwick::Runtime::TPCamera;

namespace {

constexpr float STEP = 0.02f;      // one frame is exactly one physics step
constexpr int OBSTACLE_LAYER = 8;  // blocks the camera, not the character

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tolerance) {
    if ((a - b).Magnitude() <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not within " << tolerance << " of " << b;
}

// The character standing in the flat lane of the course, facing +Z, and the scene's camera
// following it with the default settings (60 degrees, 16:9, near plane 0.3 m).
struct TPCameraTest : ::testing::Test {
    course::Rig rig;
    SceneObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    TPCamera* tpCamera = nullptr;

    explicit TPCameraTest(LocomotionType style = LocomotionType::Free) : rig(Vector3::zero, style) {
        rig.frameDelta = STEP;
        Physics::IgnoreLayerCollision(OBSTACLE_LAYER, course::PLAYER_LAYER);
        Scene& scene = rig.world.Scenes().ActiveScene();
        rig.world.DeferActivation(true);
        cameraObject = &scene.CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = &cameraObject->AddComponent<Camera>();
        camera->SetAspect(16.0f / 9.0f);
        tpCamera = &cameraObject->AddComponent<TPCamera>();
        tpCamera->SetTargetController(rig.controller);
        rig.world.DeferActivation(false);
    }

    Transform& Pivot() const { return *tpCamera->GetTargetLookAt(); }
    Vector3 Feet() const { return rig.Position(); }
    Vector3 CameraPosition() const { return cameraObject->GetTransform().Position(); }

    // A wall across the boom, its face `gap` metres behind the character's centre line.
    SceneObject& WallBehind(float gap, int layer = 0) {
        SceneObject& wall = rig.world.Scenes().ActiveScene().CreateObject("Wall");
        wall.SetLayer(layer);
        wall.AddComponent<BoxCollider>().SetSize({6.0f, 6.0f, 0.5f});
        wall.GetTransform().SetPosition(Feet() + Vector3(0.0f, 1.0f, -(gap + 0.25f)));
        return wall;
    }

    // How much longer a ray from the pivot to a near-plane corner is than its run along the boom,
    // with the boom at `distance` and the camera looking along it.
    float CornerStretch(float distance) const {
        const float halfHeight = std::tan(30.0f * Mathf::Deg2Rad) * camera->nearClipPlane;
        const float halfWidth = halfHeight * camera->Aspect();
        const float along = distance - camera->nearClipPlane;
        return std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight + along * along) / along;
    }
};

struct TPCameraStrafeTest : TPCameraTest {
    TPCameraStrafeTest() : TPCameraTest(LocomotionType::Strafe) {}
};

}  // namespace

TEST_F(TPCameraTest, AtRestThePivotIsAboveTheCharacterAndTheCameraBehindItLookingAhead) {
    rig.Seconds(3.0f);
    ASSERT_NE(tpCamera->GetTargetLookAt(), nullptr);
    EXPECT_EQ(Pivot().GetSceneObject().Name(), "TargetLookAt");
    EXPECT_TRUE(Near(Pivot().Position(), Feet() + Vector3(0.0f, 1.4f, 0.0f), 1e-3f));
    EXPECT_NEAR(tpCamera->GetDistance(), 2.5f, 1e-4f);
    EXPECT_TRUE(Near(CameraPosition(), Pivot().Position() - Pivot().Forward() * 2.5f, 1e-3f));
    const Vector3 lookPoint = Pivot().Position() + Pivot().Forward() * 2.0f;
    EXPECT_TRUE(Near(cameraObject->GetTransform().Forward(),
                     (lookPoint - CameraPosition()).Normalized(), 1e-4f));
    // The character faces +Z, so the orbit starts behind it.
    EXPECT_TRUE(Near(Pivot().Forward(), Vector3::forward, 1e-4f));
}

TEST_F(TPCameraTest, AnObstacleBehindShortensTheBoomInTheSameStepAndItGrowsBack) {
    rig.Seconds(2.0f);
    const float gap = 1.5f;
    SceneObject& wall = WallBehind(gap);
    rig.Frames(1);
    const float hit = gap * CornerStretch(2.5f);
    EXPECT_NEAR(tpCamera->GetDistance(), hit - 0.2f, 2e-3f);
    EXPECT_TRUE(
        Near(CameraPosition(), Pivot().Position() - Pivot().Forward() * (hit - 0.2f), 3e-3f));
    rig.Frames(20);
    // Held short while the wall stands (each step first lengthens the boom a little, which
    // moves the near-plane corners and so the hit), the camera still in front of the wall.
    EXPECT_GT(tpCamera->GetDistance(), hit - 0.2f - 1e-3f);
    EXPECT_LT(tpCamera->GetDistance(), gap - 0.1f);
    EXPECT_GT(CameraPosition().z, Feet().z - gap);

    Destroy(&wall);
    rig.Frames(1);  // gone at the end of that frame
    const float before = tpCamera->GetDistance();
    rig.Frames(1);
    // Back towards the default length at cullingSmooth (10/s): a fifth of the gap per step.
    EXPECT_NEAR(tpCamera->GetDistance(), before + (2.5f - before) * 10.0f * STEP, 1e-4f);
    rig.Seconds(2.0f);
    EXPECT_NEAR(tpCamera->GetDistance(), 2.5f, 1e-3f);
}

TEST_F(TPCameraTest, AVeryCloseObstacleLowersThePivot) {
    tpCamera->SetCullingLayer(
        LayerMask(LayerMask::Only(0).value | LayerMask::Only(OBSTACLE_LAYER).value));
    rig.Seconds(2.0f);
    struct Case {
        float hit;     // ray distance from the pivot to the obstacle
        float height;  // pivot height above the feet in that step
    };
    const Case cases[] = {
        {0.05f, 0.2f},  // nearer than 0.1 m: down to cullingHeight
        {0.15f, 0.8f},  // half-way between 0.1 and 0.2 m
        {0.25f, 1.4f},  // 0.2 m or more: stays at height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit);
        rig.Seconds(2.0f);  // back at rest, full boom
        ASSERT_NEAR(tpCamera->GetDistance(), 2.5f, 1e-3f);
        SceneObject& wall = WallBehind(c.hit / CornerStretch(2.5f), OBSTACLE_LAYER);
        rig.Frames(1);
        EXPECT_NEAR(tpCamera->GetCurrentHeight(), c.height, 0.01f);
        EXPECT_NEAR(Pivot().Position().y - Feet().y, c.height, 0.01f);
        // Never a negative boom: at worst the camera sits at the pivot.
        EXPECT_GE(tpCamera->GetDistance(), 0.0f);
        Destroy(&wall);
        rig.Frames(1);
    }
}

TEST_F(TPCameraTest, OrbitInputIsClampedAndWrapped) {
    rig.Frames(1);
    struct Case {
        float x, y;            // input
        float mouseX, mouseY;  // angles after it, from (0, 0)
    };
    const Case cases[] = {
        {0.0f, -100.0f, 0.0f, 80.0f},   // far down: the highest pitch
        {0.0f, 100.0f, 0.0f, -40.0f},   // far up: the lowest pitch
        {0.0f, -5.0f, 0.0f, 15.0f},     // within the limits
        {130.0f, 0.0f, 30.0f, 0.0f},    // 390 wraps to 30
        {-130.0f, 0.0f, -30.0f, 0.0f},  // -390 wraps to -30
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        tpCamera->RotateCamera(-tpCamera->GetMouseX() / 3.0f, tpCamera->GetMouseY() / 3.0f);
        ASSERT_NEAR(tpCamera->GetMouseX(), 0.0f, 1e-4f);
        ASSERT_NEAR(tpCamera->GetMouseY(), 0.0f, 1e-4f);
        tpCamera->RotateCamera(c.x, c.y);
        EXPECT_NEAR(tpCamera->GetMouseX(), c.mouseX, 1e-3f);
        EXPECT_NEAR(tpCamera->GetMouseY(), c.mouseY, 1e-3f);
    }
}

TEST_F(TPCameraTest, MouseInputTurnsThePivotFromTheNextStep) {
    rig.Seconds(1.0f);
    rig.Axis(INC::CAM_HORIZONTAL, 1.0f);
    rig.Frames(1);
    EXPECT_NEAR(tpCamera->GetMouseX(), 3.0f, 1e-3f);  // read after the move in that step
    EXPECT_TRUE(Near(Pivot().Forward(), Vector3::forward, 1e-4f));
    rig.Axis(INC::CAM_HORIZONTAL, 0.0f);
    rig.Seconds(2.0f);
    EXPECT_NEAR(Pivot().EulerAngles().y, 3.0f, 0.01f);

    rig.Axis(INC::CAM_VERTICAL, -10.0f);  // pulling down looks down: pitch grows
    rig.Seconds(1.0f);
    rig.Axis(INC::CAM_VERTICAL, 0.0f);
    EXPECT_NEAR(tpCamera->GetMouseY(), 80.0f, 1e-3f);
    rig.Seconds(2.0f);
    EXPECT_NEAR(Pivot().EulerAngles().x, 80.0f, 0.05f);
}

TEST_F(TPCameraTest, LockedOrbitCopiesTheFollowedBodysOrientation) {
    rig.Frames(1);
    rig.player->GetTransform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    tpCamera->LockCamera(true);
    rig.Axis(INC::CAM_HORIZONTAL, 1.0f);
    rig.Axis(INC::CAM_VERTICAL, 1.0f);
    rig.Seconds(2.0f);
    EXPECT_NEAR(tpCamera->GetMouseX(), 90.0f, 0.5f);
    EXPECT_NEAR(tpCamera->GetMouseY(), 0.0f, 0.5f);
    EXPECT_NEAR(Pivot().EulerAngles().y, 90.0f, 0.5f);

    tpCamera->LockCamera(false);
    rig.Frames(1);
    EXPECT_NEAR(tpCamera->GetMouseX(), 90.0f + 3.0f, 0.5f);  // input counts again
}

TEST_F(TPCameraTest, ScrollingZoomsWithinTheDistanceRange) {
    rig.Frames(1);
    struct Case {
        float scroll;
        int steps;
        float expected;
    };
    const Case cases[] = {
        {0.5f, 1, 2.5f - 0.5f * 70.0f * STEP},  // forward shortens the boom: 70 * dt per unit
        {1.0f, 5, 0.7f},                        // never below minDistance
        {-0.25f, 1, 0.7f + 0.25f * 70.0f * STEP},
        {-1.0f, 10, 3.5f},  // never beyond maxDistance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scroll);
        rig.Axis(INC::MOUSE_WHEEL, c.scroll);
        rig.Frames(c.steps);
        EXPECT_NEAR(tpCamera->GetDefaultDistance(), c.expected, 1e-4f);
    }
    rig.Axis(INC::MOUSE_WHEEL, 0.0f);
    rig.Seconds(2.0f);
    EXPECT_NEAR(tpCamera->GetDistance(), 3.5f, 1e-3f);

    tpCamera->UseScroll(false);
    rig.Axis(INC::MOUSE_WHEEL, 1.0f);
    rig.Frames(5);
    EXPECT_EQ(tpCamera->GetDefaultDistance(), 3.5f);
}

TEST_F(TPCameraStrafeTest, TheCharacterTurnsToTheCameraOnlyWhileMovingWithControl) {
    rig.Seconds(1.0f);
    tpCamera->RotateCamera(30.0f, 0.0f);  // orbit to yaw 90
    rig.Seconds(2.0f);
    EXPECT_NEAR(cameraObject->GetTransform().EulerAngles().y, 90.0f, 0.5f);
    // No move input: the character keeps facing +Z.
    EXPECT_NEAR(rig.player->GetTransform().EulerAngles().y, 0.0f, 0.5f);

    rig.Axis(INC::CHAR_VERTICAL, 1.0f);
    rig.Seconds(1.5f);
    EXPECT_NEAR(rig.player->GetTransform().EulerAngles().y, 90.0f, 2.0f);
    rig.Axis(INC::CHAR_VERTICAL, 0.0f);
    rig.Seconds(0.5f);

    // In the air without air control it may not turn.
    rig.controller->AirControl(false);
    tpCamera->RotateCamera(-30.0f, 0.0f);  // orbit back to yaw 0
    rig.Teleport(rig.Position() + Vector3(0.0f, 80.0f, 0.0f));
    rig.Frames(5);
    ASSERT_FALSE(rig.controller->IsGrounded());
    const float yaw = rig.player->GetTransform().EulerAngles().y;
    rig.Axis(INC::CHAR_VERTICAL, 1.0f);
    rig.Seconds(0.5f);
    ASSERT_FALSE(rig.controller->IsGrounded());
    EXPECT_NEAR(rig.player->GetTransform().EulerAngles().y, yaw, 0.5f);

    // With air control it turns in the air as well.
    rig.controller->AirControl(true);
    rig.Seconds(1.0f);
    ASSERT_FALSE(rig.controller->IsGrounded());
    EXPECT_LT(std::fabs(Mathf::DeltaAngle(rig.player->GetTransform().EulerAngles().y, 0.0f)), 2.0f);
}

TEST_F(TPCameraTest, FollowsAnotherTargetAndGlidesBackToTheCharacter) {
    rig.Seconds(1.0f);
    SceneObject& hips = rig.world.Scenes().ActiveScene().CreateObject("Hips");
    hips.GetTransform().SetPosition(Feet() + Vector3(3.0f, 0.5f, 0.0f));
    const float yaw = tpCamera->GetMouseX();
    tpCamera->UpdateTarget(&hips.GetTransform());
    rig.Seconds(2.0f);
    EXPECT_TRUE(
        Near(Pivot().Position(), hips.GetTransform().Position() + Vector3(0, 1.4f, 0), 1e-3f));
    EXPECT_EQ(tpCamera->GetMouseX(), yaw);  // the orbit stays

    const Vector3 from = tpCamera->GetCurrentTargetPos();
    tpCamera->UpdateTarget(nullptr);
    rig.Frames(1);
    // followSpeed 20/s: two fifths of the way per step.
    EXPECT_TRUE(
        Near(tpCamera->GetCurrentTargetPos(), from + (Feet() - from) * (20.0f * STEP), 2e-3f));
    rig.Seconds(2.0f);
    EXPECT_TRUE(Near(Pivot().Position(), Feet() + Vector3(0, 1.4f, 0), 1e-3f));
}

TEST_F(TPCameraTest, SetMainTargetRebindsWithAFreshPivot) {
    rig.Seconds(0.5f);
    Transform* first = &Pivot();
    SceneObject& other = rig.world.Scenes().ActiveScene().CreateObject("Other");
    // Nose slightly down: read back as 350 degrees, taken as -10, not as a steep 350 that the
    // pitch limits would turn into 80.
    other.GetTransform().SetPositionAndRotation({5.0f, 0.0f, 5.0f},
                                                Quaternion::Euler(-10.0f, 45.0f, 0.0f));
    tpCamera->SetMainTarget(&other.GetTransform());
    EXPECT_NE(tpCamera->GetTargetLookAt(), first);
    EXPECT_NEAR(tpCamera->GetMouseX(), 45.0f, 1e-3f);
    EXPECT_NEAR(tpCamera->GetMouseY(), -10.0f, 1e-3f);
    tpCamera->RotateCamera(0.0f, 0.0f);
    EXPECT_NEAR(tpCamera->GetMouseY(), -10.0f, 1e-3f);
    rig.Frames(1);
    // The camera owns its pivot: the old one is gone, one remains.
    std::vector<SceneObject*> pivots;
    for (const auto& object : rig.world.Scenes().ActiveScene().Objects())
        if (object->Name() == "TargetLookAt")
            pivots.push_back(object.get());
    EXPECT_EQ(pivots.size(), 1u);
    rig.Seconds(2.0f);
    EXPECT_TRUE(Near(Pivot().Position(), Vector3(5.0f, 1.4f, 5.0f), 1e-3f));
}

TEST_F(TPCameraTest, SprintingWidensTheViewAndStoppingNarrowsIt) {
    rig.Seconds(0.5f);
    EXPECT_NEAR(camera->GetFieldOfView(), 60.0f, 1e-4f);
    rig.Axis(INC::CHAR_VERTICAL, 1.0f);
    rig.Press(INC::SPRINT);
    rig.Seconds(1.0f);
    ASSERT_TRUE(rig.controller->IsSprinting());
    EXPECT_GT(camera->GetFieldOfView(), 65.0f);
    rig.Release(INC::SPRINT);
    rig.Axis(INC::CHAR_VERTICAL, 0.0f);
    rig.Seconds(4.0f);
    EXPECT_LT(camera->GetFieldOfView(), 61.0f);
}

TEST_F(TPCameraTest, ReportsItsViewRelativeToTheCharacterAndScreenRays) {
    rig.Seconds(0.5f);
    tpCamera->RotateCamera(30.0f, 0.0f);
    rig.Seconds(2.0f);
    EXPECT_NEAR(tpCamera->DirectionRelativeController(), 90.0f, 0.5f);
    const Ray ray =
        tpCamera->ScreenPointToRay(Vector3(Screen::Width() * 0.5f, Screen::Height() * 0.5f, 0.0f));
    EXPECT_TRUE(Near(ray.direction, cameraObject->GetTransform().Forward(), 1e-3f));
    EXPECT_EQ(tpCamera->GetCamera(), camera);
    EXPECT_EQ(tpCamera->GetController(), rig.controller);
}

TEST_F(TPCameraTest, WithoutATargetControllerTheCameraStaysInert) {
    rig.world.DeferActivation(true);
    SceneObject& idle = rig.world.Scenes().ActiveScene().CreateObject("Idle Camera");
    idle.AddComponent<Camera>();
    TPCamera& inert = idle.AddComponent<TPCamera>();
    rig.world.DeferActivation(false);
    idle.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    rig.Seconds(0.5f);
    EXPECT_EQ(inert.GetTargetLookAt(), nullptr);
    EXPECT_EQ(idle.GetTransform().Position(), Vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(TPCameraTest, SteadyUpdatesAllocateNothing) {
    rig.Seconds(1.0f);
    tarnwick::test::StartCountingAllocations();
    for (int i = 0; i < 50; ++i)
        tpCamera->OnPhysicsStep();
    EXPECT_EQ(tarnwick::test::StopCountingAllocations(), 0u);
}
