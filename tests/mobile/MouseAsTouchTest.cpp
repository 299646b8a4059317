// A scene played with on-screen controls only makes the mouse a finger while it is loaded.
#include "game/mobile/MouseAsTouch.h"

#include <gtest/gtest.h>

#include "engine/app/EngineSetup.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"

namespace {

using namespace engine;

TEST(MouseAsTouchTest, TheMouseIsAFingerWhileTheSceneIsLoadedAndAsBeforeAfterwards) {
    World world;
    AddEngineSystems(world, AudioOutput::Silent);
    world.Scenes().RegisterBuilder("Pads", [](Scene& scene, std::string&) {
        scene.CreateObject("Mouse").AddComponent<Tarnwick::Mobile::MouseAsTouch>();
        return true;
    });
    world.Scenes().RegisterBuilder("Plain", [](Scene&, std::string&) { return true; });
    // Both starting values are needed: a component that simply switched the simulation off when
    // its scene went would pass with false and fail with true.
    for (bool before : {false, true}) {
        Input::SetSimulateTouchesWithMouse(before);
        // Locked and hidden is the opposite of what is expected after loading, so the cursor
        // checks below can't pass on leftover state, in the second round either.
        Cursor::SetLockState(CursorLockMode::Locked);
        Cursor::SetVisible(false);
        ASSERT_TRUE(world.Scenes().LoadSceneNow("Pads"));
        world.Step(1.0f / 60.0f);
        EXPECT_TRUE(Input::SimulateTouchesWithMouse());
        EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
        EXPECT_TRUE(Cursor::Visible());
        ASSERT_TRUE(world.Scenes().LoadSceneNow("Plain"));
        world.Step(1.0f / 60.0f);
        EXPECT_EQ(Input::SimulateTouchesWithMouse(), before);
    }
    // The setting is static and outlives this world; the last round ends with it expected to be
    // true, which would carry into later tests in the same process.
    Input::SetSimulateTouchesWithMouse(false);
}

}  // namespace
