#include "game/camera/TPCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/app/EngineSetup.h"
#include "engine/core/DebugLog.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scenefile/Instantiate.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/character/INC.h"
#include "game/utility/Extensions.h"
#include "tests/character/CharacterCourse.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;
using Tarnwick::INC;
using Tarnwick::Runtime::LocomotionType;
using Tarnwick::Runtime::TPCamera;
using Tarnwick::Utility::ClipPlanePoints;
using Tarnwick::Utility::Extensions;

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

    // A small cube (edge `size` metres) centred on `at`.
    SceneObject& Post(const Vector3& at, float size, int layer = 0) {
        SceneObject& post = rig.world.Scenes().ActiveScene().CreateObject("Post");
        post.SetLayer(layer);
        post.AddComponent<BoxCollider>().SetSize({size, size, size});
        post.GetTransform().SetPosition(at);
        return post;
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

TEST_F(TPCameraTest, AnyCornerRayPullsTheBoomInAndTriggerVolumesNeverDo) {
    rig.Seconds(2.0f);
    struct Case {
        const char* corner;
        Vector3 ClipPlanePoints::*point;
    };
    const Case cases[] = {{"lower left", &ClipPlanePoints::LowerLeft},
                          {"upper right", &ClipPlanePoints::UpperRight}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corner);
        rig.Seconds(2.0f);
        ASSERT_NEAR(tpCamera->GetDistance(), 2.5f, 1e-3f);
        // A post half-way along the ray from the pivot to that corner of the near plane, clear
        // of the line from the pivot to the camera itself.
        const Vector3 pivot = Pivot().Position();
        const Vector3 corner =
            Extensions::NearClipPlanePoints(*camera, CameraPosition(), 0.0f).*c.point;
        SceneObject& post = Post(pivot + (corner - pivot) * 0.5f, 0.04f);
        ASSERT_FALSE(Physics::Linecast(pivot, CameraPosition()));
        rig.Frames(1);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(pivot, corner - pivot, hit, 3.0f));
        EXPECT_NEAR(tpCamera->GetDistance(), hit.distance - 0.2f, 1e-3f);
        Destroy(&post);
        rig.Frames(1);
    }

    rig.Seconds(2.0f);
    SceneObject& mist = WallBehind(1.0f);
    mist.GetComponent<BoxCollider>()->SetIsTrigger(true);
    rig.Frames(5);
    EXPECT_NEAR(tpCamera->GetDistance(), 2.5f, 1e-3f);
}

TEST_F(TPCameraTest, TheHeadRoomCastBlendsTheLoweredPivotHeightTowardsTheCeiling) {
    tpCamera->SetCullingLayer(
        LayerMask(LayerMask::Only(0).value | LayerMask::Only(OBSTACLE_LAYER).value));
    rig.Seconds(2.0f);
    // A ceiling whose underside the 0.4 m head-room sphere, rising from the feet, meets after
    // 0.35 m.
    SceneObject& ceiling = rig.world.Scenes().ActiveScene().CreateObject("Ceiling");
    ceiling.SetLayer(OBSTACLE_LAYER);
    ceiling.AddComponent<BoxCollider>().SetSize({1.0f, 0.1f, 1.0f});
    ceiling.GetTransform().SetPosition(Feet() + Vector3(0.0f, 0.4f + 0.35f + 0.05f, 0.0f));

    // With the pivot height above the lowered one, the blend stays at its lower end.
    rig.Frames(1);
    EXPECT_NEAR(tpCamera->GetCullingHeight(), 0.2f, 1e-4f);

    // A pivot height of 0.1 m: the cast reaches 0.4 m; the hit at 0.35 m is half-way between
    // 0.1 + 0.2 and 0.2 + 0.2, so the lowered height goes half-way from 0.2 to 0.1.
    tpCamera->SetHeight(0.1f);
    rig.Frames(1);
    EXPECT_NEAR(tpCamera->GetCullingHeight(), 0.15f, 2e-3f);
    rig.Frames(10);  // the shorter cast now ends at the ceiling: it stays
    EXPECT_NEAR(tpCamera->GetCullingHeight(), 0.15f, 2e-3f);
    Destroy(&ceiling);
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

    // A root with its nose slightly down reads back as pitch 350: copied as -10, so that
    // releasing the lock does not clamp it to the steepest pitch.
    rig.Axis(INC::CAM_HORIZONTAL, 0.0f);
    rig.Axis(INC::CAM_VERTICAL, 0.0f);
    tpCamera->LockCamera(true);
    rig.player->GetTransform().SetRotation(Quaternion::Euler(-10.0f, 90.0f, 0.0f));
    tpCamera->RotateCamera(0.0f, 0.0f);
    EXPECT_NEAR(tpCamera->GetMouseY(), -10.0f, 1e-3f);
    tpCamera->LockCamera(false);
    tpCamera->RotateCamera(0.0f, 0.0f);
    EXPECT_NEAR(tpCamera->GetMouseY(), -10.0f, 1e-3f);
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

TEST_F(TPCameraTest, TheViewIsTheMovementReferenceUnlessTheControllerKeepsItsDirection) {
    rig.Seconds(1.0f);
    tpCamera->RotateCamera(30.0f, 0.0f);  // orbit to yaw 90: forward is +X
    rig.Seconds(1.5f);
    rig.Axis(INC::CHAR_VERTICAL, 1.0f);
    rig.Seconds(1.0f);  // turning towards the walk
    Vector3 from = Feet();
    rig.Seconds(1.0f);
    Vector3 moved = Feet() - from;
    EXPECT_GT(moved.x, 1.0f);
    EXPECT_LT(std::fabs(moved.z), 0.3f);

    // Kept, the direction of the walk so far stays while the view turns back to +Z.
    rig.controller->KeepDirection(true);
    tpCamera->RotateCamera(-30.0f, 0.0f);
    rig.Seconds(1.5f);
    from = Feet();
    rig.Seconds(1.0f);
    moved = Feet() - from;
    EXPECT_GT(moved.x, 1.0f);
    EXPECT_LT(std::fabs(moved.z), 0.3f);

    rig.controller->KeepDirection(false);
    rig.Seconds(1.5f);
    from = Feet();
    rig.Seconds(1.0f);
    moved = Feet() - from;
    EXPECT_GT(moved.z, 1.0f);
    EXPECT_LT(std::fabs(moved.x), 0.3f);
}

TEST_F(TPCameraStrafeTest, ADisabledControllerIsNotTurned) {
    rig.Seconds(1.0f);
    rig.Axis(INC::CHAR_VERTICAL, 1.0f);
    rig.Seconds(0.5f);
    ASSERT_GT(rig.controller->GetMoveAmount(), 0.0f);
    rig.controller->Enabled(false);  // as the ragdoll does
    tpCamera->RotateCamera(30.0f, 0.0f);
    rig.Seconds(1.5f);
    EXPECT_NEAR(rig.player->GetTransform().EulerAngles().y, 0.0f, 0.5f);
    rig.controller->Enabled(true);
    rig.Seconds(1.5f);
    EXPECT_NEAR(rig.player->GetTransform().EulerAngles().y, 90.0f, 2.0f);
}

TEST_F(TPCameraTest, HostsTimedRoutinesForPlainObjects) {
    rig.Frames(1);
    Tarnwick::Runtime::IRoutineCallbacks& host = *tpCamera;
    int ticks = 0;
    auto counter = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await WaitForNextFrame{};
        }
    };
    const RoutineHandle first = host.Start(counter(ticks));
    EXPECT_EQ(ticks, 1);  // the first step runs at once
    rig.Frames(3);
    EXPECT_EQ(ticks, 4);
    host.Stop(first);
    rig.Frames(3);
    EXPECT_EQ(ticks, 4);

    // StopAll ends the field of view's glide as well, and nothing hosted elsewhere.
    const std::size_t elsewhere = rig.world.Routines().Count();
    host.Start(counter(ticks));
    rig.Axis(INC::CHAR_VERTICAL, 1.0f);
    rig.Press(INC::SPRINT);
    rig.Seconds(0.5f);
    ASSERT_TRUE(tpCamera->GetCameraFOVSystem()->GetProcessing().Valid());
    EXPECT_EQ(rig.world.Routines().Count(), elsewhere + 2);
    host.StopAll();
    EXPECT_EQ(rig.world.Routines().Count(), elsewhere);
    const float fov = camera->GetFieldOfView();
    const int stopped = ticks;
    rig.Frames(5);
    EXPECT_EQ(ticks, stopped);
    EXPECT_EQ(camera->GetFieldOfView(), fov);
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

TEST_F(TPCameraTest, ABodyOnTheGroundIsFramedInTheLowerMiddle) {
    rig.Seconds(1.0f);
    SceneObject& hips = rig.world.Scenes().ActiveScene().CreateObject("Hips");
    hips.GetTransform().SetPosition(Feet() + Vector3(3.0f, 0.15f, 0.0f));  // lying
    tpCamera->UpdateTarget(&hips.GetTransform());
    tpCamera->SetBodyFraming(true);
    rig.Seconds(2.0f);
    // bodyHeight 0.6 m above the hips, not 1.4 m: with the standing height the hips would sit
    // on the lower edge of the picture (viewport y near 0).
    EXPECT_TRUE(
        Near(Pivot().Position(), hips.GetTransform().Position() + Vector3(0, 0.6f, 0), 1e-3f));
    const Vector3 onScreen = camera->WorldToViewportPoint(hips.GetTransform().Position());
    EXPECT_NEAR(onScreen.x, 0.5f, 0.02f);
    EXPECT_GT(onScreen.y, 0.2f);
    EXPECT_LT(onScreen.y, 0.4f);
    // Back on the character with the framing off: exactly the standing height again.
    tpCamera->UpdateTarget(nullptr);
    tpCamera->SetBodyFraming(false);
    rig.Seconds(2.0f);
    EXPECT_EQ(tpCamera->GetBodyBlend(), 0.0f);
    EXPECT_TRUE(Near(Pivot().Position(), Feet() + Vector3(0, 1.4f, 0), 1e-3f));
}

TEST_F(TPCameraTest, TheSwitchToABodyLowersThePivotWithoutAJump) {
    rig.Seconds(1.0f);
    SceneObject& hips = rig.world.Scenes().ActiveScene().CreateObject("Hips");
    hips.GetTransform().SetPosition(Feet() + Vector3(0.0f, 1.0f, 0.0f));  // where hips stand
    tpCamera->UpdateTarget(&hips.GetTransform());
    tpCamera->SetBodyFraming(true);
    // The followed point rises 1 m and the height drops 0.8 m: each eases at two fifths of the
    // way per step, so no step moves the pivot more than the follow itself (0.4 m), and the
    // height is not cut at once.
    float previous = Pivot().Position().y;
    for (int i = 0; i < 30; ++i) {
        rig.Frames(1);
        const float y = Pivot().Position().y;
        EXPECT_LT(std::fabs(y - previous), 0.4f + 1e-3f) << "step " << i;
        previous = y;
    }
    EXPECT_NEAR(previous, Feet().y + 1.6f, 1e-3f);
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

TEST_F(TPCameraTest, ACopiedCameraMakesItsOwnPivotAndTheOriginalKeepsItsOwn) {
    TypeRegistry registry;
    RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    rig.Seconds(1.0f);
    Transform* original = &Pivot();
    SceneObject* copy = Instantiate(*cameraObject, registry);
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<TPCamera>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetTargetController(), rig.controller);
    EXPECT_EQ(copied->GetCamera(), copy->GetComponent<Camera>());
    rig.Frames(1);
    ASSERT_NE(copied->GetTargetLookAt(), nullptr);
    EXPECT_NE(copied->GetTargetLookAt(), original);
    EXPECT_EQ(tpCamera->GetTargetLookAt(), original);

    // Both follow the walk from behind.
    rig.Axis(INC::CHAR_VERTICAL, 1.0f);
    rig.Seconds(1.0f);
    rig.Axis(INC::CHAR_VERTICAL, 0.0f);
    rig.Seconds(1.0f);
    for (const TPCamera* view : {tpCamera, copied}) {
        EXPECT_TRUE(Near(view->GetTargetLookAt()->Position(), Feet() + Vector3(0, 1.4f, 0), 1e-2f));
        EXPECT_TRUE(Near(view->GetTransform().Position(), Feet() + Vector3(0, 1.4f, -2.5f), 2e-2f));
    }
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

TEST_F(TPCameraTest, WithoutACameraComponentItSaysSoAndMovesNothing) {
    LogCapture log;
    rig.world.DeferActivation(true);
    SceneObject& bare = rig.world.Scenes().ActiveScene().CreateObject("Bare Rig");
    TPCamera& blind = bare.AddComponent<TPCamera>();
    blind.SetTargetController(rig.controller);
    rig.world.DeferActivation(false);
    EXPECT_TRUE(log.Contains("TPCamera on \"Bare Rig\": no Camera component"));
    bare.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    rig.Axis(INC::CAM_HORIZONTAL, 1.0f);
    rig.Seconds(0.5f);
    EXPECT_EQ(bare.GetTransform().Position(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_GT(blind.GetMouseX(), 0.0f);  // orbit input still counts
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(TPCameraTest, SteadyUpdatesAllocateNothing) {
    rig.Seconds(1.0f);
    tarnwick::test::StartCountingAllocations();
    for (int i = 0; i < 50; ++i)
        tpCamera->OnPhysicsStep();
    EXPECT_EQ(tarnwick::test::StopCountingAllocations(), 0u);
}
