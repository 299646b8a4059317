// The orbit camera set up entirely from a scene file: the humanoid character with its controller,
// an input source, a floor and a camera object carrying the engine camera and the orbit camera,
// loaded through the scene loader with the game's registry and run on the real engine systems.

#include <gtest/gtest.h>

#include <string>

#include "content/humanoid/HumanoidTypes.h"
#include "engine/app/EngineSetup.h"
#include "engine/core/DebugLog.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/camera/TPCamera.h"
#include "game/character/INC.h"
#include "game/character/TPController.h"

using namespace engine;
using Tarnwick::INC;
using Tarnwick::Runtime::TPCamera;
using Tarnwick::Runtime::TPController;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The smallest scene with a working orbit camera. The character faces +X; the camera object
// starts somewhere else entirely and is placed by the orbit camera itself.
const char* const CAMERA_SCENE = R"({
  "objects": [
    {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]},
    {"name": "Input", "components": [{"type": "StandaloneController"}]},
    {"name": "Player", "template": "Humanoid",
     "transform": {"position": [0, 0, 0], "rotation": [0, 90, 0]},
     "components": [{"type": "TPController"}]},
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [7, 9, -4]},
     "components": [
       {"type": "TPCamera", "fields": {
          "targetController": "@Player",
          "cameraFOVSystem": {"defaultValue": 55, "decreaseSpeed": 30}}},
       {"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.1}}]}
  ]
})";

struct CameraSceneFileTest : ::testing::Test {
    World world;
    TypeRegistry registry;
    ScriptedInputSource* script = nullptr;
    std::string error;

    CameraSceneFileTest() {
        AddEngineSystems(world);
        script = &world.GetSystem<InputSystem>()->AddSource<ScriptedInputSource>();
        RegisterEngineTypes(registry);
        RegisterGameTypes(registry);
        content::RegisterHumanoidTypes(registry);
    }

    // Loads `text` as the active scene the way the game does (activation held back until the
    // whole file is in); the loader's faults land in `error`.
    bool Load(const std::string& text) {
        world.Scenes().RegisterBuilder("CameraScene", [this, text](Scene& scene, std::string& e) {
            const bool ok = SceneLoader(registry).LoadText(scene, text, "CameraScene.json", e);
            error = e;
            return ok;
        });
        return world.Scenes().LoadSceneNow("CameraScene");
    }

    void Seconds(float seconds) { world.Run(seconds, FRAME); }
    SceneObject& Find(const std::string& path) {
        SceneObject* found = world.Scenes().ActiveScene().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
};

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tolerance) {
    if ((a - b).Magnitude() <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not within " << tolerance << " of " << b;
}

}  // namespace

TEST_F(CameraSceneFileTest, ACameraFromTheFileFollowsTheCharacterFromBehind) {
    LogCapture log;
    ASSERT_TRUE(Load(CAMERA_SCENE)) << error;
    SceneObject& cameraObject = Find("Main Camera");
    Transform& player = Find("Player").GetTransform();
    auto* tpCamera = cameraObject.GetComponent<TPCamera>();
    auto* camera = cameraObject.GetComponent<Camera>();
    ASSERT_NE(tpCamera, nullptr);
    EXPECT_EQ(tpCamera->GetTargetController(), Find("Player").GetComponent<TPController>());
    // The camera component came after the orbit camera in the file and is still the one bound.
    EXPECT_EQ(tpCamera->GetCamera(), camera);

    Seconds(2.0f);
    ASSERT_NE(tpCamera->GetTargetLookAt(), nullptr);
    const Transform& pivot = *tpCamera->GetTargetLookAt();
    EXPECT_EQ(pivot.GetSceneObject().Name(), "TargetLookAt");
    const Vector3 feet = player.Position();
    EXPECT_NEAR(feet.y, 0.0f, 0.05f);  // standing on the floor
    EXPECT_TRUE(Near(pivot.Position(), feet + Vector3(0.0f, 1.4f, 0.0f), 0.01f));
    // Behind the character, which faces +X: the boom's default 2.5 m towards -X, looking along +X.
    const Vector3 view = cameraObject.GetTransform().Position();
    EXPECT_TRUE(Near(view, feet + Vector3(-2.5f, 1.4f, 0.0f), 0.01f));
    EXPECT_TRUE(Near(cameraObject.GetTransform().Forward(), Vector3::right, 1e-3f));
    // The sprint field of view's settings from the file: the default glides to 55.
    EXPECT_NEAR(camera->GetFieldOfView(), 55.0f, 0.03f);

    // Walking forward goes where the camera looks, and the camera stays behind.
    script->SetAxis(std::string(INC::CHAR_VERTICAL), 1.0f);
    Seconds(2.0f);
    EXPECT_GT(player.Position().x, feet.x + 2.0f);
    EXPECT_NEAR(player.Position().z, feet.z, 0.1f);
    const Vector3 behind = player.Position() - cameraObject.GetTransform().Position();
    EXPECT_GT(behind.x, 2.0f);
    EXPECT_LT(std::fabs(behind.z), 0.2f);

    // A quarter turn of the orbit to the right: forward is now -Z, for the camera and the walk.
    script->SetAxis(std::string(INC::CHAR_VERTICAL), 0.0f);
    script->SetAxis(std::string(INC::CAM_HORIZONTAL), 1.0f);
    const int quarterTurn = 30;  // physics steps of 3 degrees each
    for (int i = 0; i < quarterTurn; ++i)
        world.Step(Time::FixedDeltaTime());
    script->SetAxis(std::string(INC::CAM_HORIZONTAL), 0.0f);
    EXPECT_NEAR(tpCamera->GetMouseX(), 180.0f, 3.5f);
    Seconds(1.5f);
    const Vector3 turnedAt = player.Position();
    script->SetAxis(std::string(INC::CHAR_VERTICAL), 1.0f);
    Seconds(2.0f);
    script->SetAxis(std::string(INC::CHAR_VERTICAL), 0.0f);
    EXPECT_LT(player.Position().z, turnedAt.z - 2.0f);
    Seconds(1.5f);
    EXPECT_TRUE(Near(cameraObject.GetTransform().Position(),
                     player.Position() + Vector3(0.0f, 1.4f, 2.5f), 0.05f));
    // A complete scene: nothing to warn about.
    for (const LogCapture::Line& line : log.Lines())
        EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

TEST_F(CameraSceneFileTest, FaultsInTheCamerasFieldsNameTheirPlaceAndLoadNothing) {
    struct Case {
        const char* fields;
        const char* where;  // JSON path of the fault within the file
    };
    const Case cases[] = {
        {R"({"targetController": "@Nobody"})", "/objects/1/components/1/fields/targetController"},
        // The pivot is the camera's own making.
        {R"({"targetController": "@Player", "targetLookAt": "@Player"})",
         "/objects/1/components/1/fields/targetLookAt"},
        {R"({"cameraFOVSystem": {"increaseValue": "wide"}})",
         "/objects/1/components/1/fields/cameraFOVSystem/increaseValue"},
        {R"({"defaultDistance": true})", "/objects/1/components/1/fields/defaultDistance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::string scene = std::string(R"({"objects": [
          {"name": "Player", "template": "Humanoid", "components": [{"type": "TPController"}]},
          {"name": "Main Camera", "components": [{"type": "Camera"},
            {"type": "TPCamera", "fields": )") +
                                  c.fields + "}]}]}";
        error.clear();
        EXPECT_FALSE(Load(scene));
        EXPECT_NE(error.find(std::string("CameraScene.json: ") + c.where), std::string::npos)
            << error;
        EXPECT_EQ(world.Scenes().ActiveScene().Find("Main Camera"), nullptr);
    }
}
