// The orbit camera following the character through the walls of the character course, on the real
// physics engine: whatever the walk and the orbit do, nothing may lie between the pivot and the
// camera, and the camera itself may never end up inside geometry.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/camera/TPCamera.h"
#include "game/character/INC.h"
#include "tests/character/CharacterCourse.h"

using namespace engine;
using Tarnwick::INC;
using Tarnwick::Runtime::TPCamera;

namespace {

constexpr float STEP = 0.02f;          // one frame, one physics step
constexpr std::uint32_t SCENERY = 1u;  // layer 0: ground, walls, ramps; the camera's default mask

struct CameraCourseTest : ::testing::Test {
    course::Rig rig{Vector3(course::WALL, 0.0f, -3.0f)};
    SceneObject* cameraObject = nullptr;
    TPCamera* tpCamera = nullptr;
    int steps = 0;
    int blocked = 0;  // steps with geometry between pivot and camera
    int inside = 0;   // steps with the camera inside geometry
    float shortestBoom = 1e9f;
    std::string firstFault;

    CameraCourseTest() {
        rig.frameDelta = STEP;
        rig.world.DeferActivation(true);
        cameraObject = &rig.world.Scenes().ActiveScene().CreateObject("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Camera>().SetAspect(16.0f / 9.0f);
        tpCamera = &cameraObject->AddComponent<TPCamera>();
        tpCamera->SetTargetController(rig.controller);
        rig.world.DeferActivation(false);
    }

    // Runs `seconds` of play and checks the view after every step.
    void Play(float seconds, const char* phase) {
        const int n = static_cast<int>(seconds / STEP + 0.5f);
        for (int i = 0; i < n; ++i) {
            rig.Frames(1);
            ++steps;
            shortestBoom = std::min(shortestBoom, tpCamera->GetDistance());
            const Vector3 pivot = tpCamera->GetTargetLookAt()->Position();
            const Vector3 view = cameraObject->GetTransform().Position();
            RaycastHit hit;
            const bool isBlocked = Physics::Linecast(pivot, view, hit, SCENERY);
            const bool isInside = Physics::CheckSphere(view, 0.01f, SCENERY);
            blocked += isBlocked ? 1 : 0;
            inside += isInside ? 1 : 0;
            if ((isBlocked || isInside) && firstFault.empty()) {
                firstFault = std::string(phase) + " step " + std::to_string(steps) +
                             (isBlocked ? " blocked by " + hit.GetSceneObject()->Name() : "") +
                             (isInside ? " camera inside geometry" : "");
            }
        }
    }
};

}  // namespace

TEST_F(CameraCourseTest, OrbitingWithTheCharacterAtAWallKeepsTheCameraOutOfIt) {
    Play(1.0f, "settle");
    rig.Axis(INC::CHAR_VERTICAL, 1.0f);
    Play(2.5f, "walk up to the wall");
    rig.Axis(INC::CHAR_VERTICAL, 0.0f);
    ASSERT_GT(rig.Position().z, course::WALL_FACE_Z - 0.6f);  // right at the wall

    // A full turn of the orbit swings the camera through the wall in front of the character,
    // then down to the ground (looking up) and nearly level again.
    rig.Axis(INC::CAM_HORIZONTAL, 1.0f);
    Play(2.4f, "orbit round");
    rig.Axis(INC::CAM_HORIZONTAL, 0.0f);
    rig.Axis(INC::CAM_VERTICAL, 1.0f);
    Play(1.0f, "look up");
    rig.Axis(INC::CAM_VERTICAL, -1.0f);
    Play(0.26f, "look level");
    rig.Axis(INC::CAM_VERTICAL, 0.0f);
    Play(1.0f, "rest");

    EXPECT_EQ(blocked, 0) << firstFault;
    EXPECT_EQ(inside, 0) << firstFault;
    EXPECT_LT(shortestBoom, 0.6f);  // the boom really had to give way
}

TEST_F(CameraCourseTest, FollowingTheWalkAroundTheWallTheViewIsNeverInsideGeometry) {
    Play(1.0f, "settle");
    rig.Axis(INC::CHAR_VERTICAL, 1.0f);
    Play(0.9f, "walk towards the wall");
    rig.Axis(INC::CHAR_VERTICAL, 0.0f);
    rig.Axis(INC::CAM_HORIZONTAL, 1.0f);
    Play(2.4f, "orbit round");  // a full turn: the camera passes the wall and comes back behind
    rig.Axis(INC::CAM_HORIZONTAL, 0.0f);

    // Right along the wall past its end, forward beside it, and left behind it: the camera
    // trails round the corner and the wall comes between it and the character.
    rig.Axis(INC::CHAR_HORIZONTAL, 1.0f);
    Play(2.0f, "along the wall");
    rig.Axis(INC::CHAR_HORIZONTAL, 0.0f);
    rig.Axis(INC::CHAR_VERTICAL, 1.0f);
    Play(1.0f, "past its end");
    rig.Axis(INC::CHAR_VERTICAL, 0.0f);
    rig.Axis(INC::CHAR_HORIZONTAL, -1.0f);
    Play(2.0f, "behind it");
    rig.Axis(INC::CHAR_HORIZONTAL, 0.0f);
    const float boomBehind = tpCamera->GetDistance();
    Play(1.0f, "rest");

    EXPECT_EQ(blocked, 0) << firstFault;
    EXPECT_EQ(inside, 0) << firstFault;
    // The walk really went round: behind the wall, the boom shortened by it.
    EXPECT_GT(rig.Position().z, 2.0f);
    EXPECT_LT(std::fabs(rig.Position().x - course::WALL), 2.0f);
    EXPECT_LT(boomBehind, 2.2f);
}
