/*
 * Covers two camera scripts driven by scripted mouse input and frames: CameraRotation, which turns
 * and zooms a rig, and CameraMovement, which places a camera around a target. The angle clamp is
 * tested directly as a static function. The other tests build a scene, run a frame so the
 * components can start, then feed input and read the transforms. Input must be queued before the
 * frame that is to consume it.
 */
#include "game/scene/CameraRotation.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/scene/CameraMovement.h"
#include "tests/scene/SceneRig.h"

using namespace engine;

namespace {

TEST(CameraRotationTest, ClampWrapsEachAngleOnce) {
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    // Only x and y wrap, and only past 360 in either direction: -400 becomes -40, while exactly
    // 360 or -360 stays. The z value passes through untouched, even at 999.
    const Case cases[] = {
        {{361, 10, 5}, {1, 10, 5}},
        {{-361, -400, 5}, {-1, -40, 5}},
        {{720.5f, 0, 0}, {360.5f, 0, 0}},  // wrapped once only
        {{360, -360, 999}, {360, -360, 999}},
    };
    for (const Case& c : cases) {
        const Vector3 got = CameraRotation::clamp(c.in);
        EXPECT_NEAR(got.x, c.out.x, 1e-4f) << c.in.x;
        EXPECT_NEAR(got.y, c.out.y, 1e-4f) << c.in.y;
        EXPECT_EQ(got.z, c.out.z);
    }
}

TEST(CameraRotationTest, ZoomStaysBetweenTheLimitsHoweverFarTheWheelTurns) {
    scene_test::SceneRig rig;
    SceneObject& rigObject = rig.Active().CreateObject("Rig");
    rigObject.AddComponent<CameraRotation>();
    SceneObject& cam = rig.Active().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.GetTransform().SetParent(&rigObject.GetTransform(), false);
    rig.Frames(1);
    EXPECT_FLOAT_EQ(cam.GetTransform().LocalPosition().z, -6.0f);
    // Forty turns push far past the limit, and checking inside the loop catches a camera that
    // overshoots for a frame and then returns.
    for (int i = 0; i < 40; ++i) {
        rig.script.MouseWheel(5.0f);
        rig.Frames(1);
        EXPECT_LE(cam.GetTransform().LocalPosition().z, -2.5f);
    }
    EXPECT_FLOAT_EQ(cam.GetTransform().LocalPosition().z, -2.5f);
    for (int i = 0; i < 40; ++i) {
        rig.script.MouseWheel(-5.0f);
        rig.Frames(1);
        EXPECT_GE(cam.GetTransform().LocalPosition().z, -8.5f);
    }
    EXPECT_FLOAT_EQ(cam.GetTransform().LocalPosition().z, -8.5f);
}

TEST(CameraRotationTest, TurnsOnlyWhileTheRightOrMiddleButtonIsHeld) {
    scene_test::SceneRig rig;
    SceneObject& rigObject = rig.Active().CreateObject("Rig");
    // With zoom off, only turning is under test, and the rig needs no camera.
    rigObject.AddComponent<CameraRotation>().zoom = false;
    rig.Frames(1);
    // The same movement is sent twice, first without a button and then with one, so the button
    // alone explains the difference.
    rig.script.MouseMove(30.0f, 0.0f);
    rig.Frames(1);
    EXPECT_NEAR(rigObject.GetTransform().LocalEulerAngles().y, 0.0f, 1e-3f);
    rig.script.KeyDown(KeyCode::Mouse1);
    rig.script.MouseMove(30.0f, 0.0f);
    rig.Frames(1);
    EXPECT_GT(rigObject.GetTransform().LocalEulerAngles().y, 1.0f);
}

TEST(CameraMovementTest, SitsOnTheSphereAroundTheTargetAndFacesIt) {
    scene_test::SceneRig rig;
    SceneObject& target = rig.Active().CreateObject("Target");
    target.GetTransform().SetPosition({2, 0, 3});
    SceneObject& cam = rig.Active().CreateObject("Cam");
    CameraMovement& move = cam.AddComponent<CameraMovement>();
    move.focusOn = &target.GetTransform();
    move.distance = 5.0f;
    move.Xrot = 0.0f;
    // Yrot is measured from straight up, so a quarter turn puts the camera level. Five units along
    // +Z from (2, 0, 3) gives (2, 0, 8), and facing the target means looking along -Z.
    move.Yrot = Mathf::PI / 2.0f;  // level with the target, on its +Z side
    rig.Frames(2, 0.02f);
    const Vector3 p = cam.GetTransform().Position();
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 8.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(cam.GetTransform().Forward(), Vector3(0, 0, -1)), 1.0f, 1e-4f);
}

}  // namespace
