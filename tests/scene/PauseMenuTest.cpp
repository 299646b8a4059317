/*
 * Exercises the pause menu from both ways in, direct calls and the P key, and checks that what
 * pausing changes is put back by resuming, quitting or destroying the menu. The fixture wires the
 * menu to a panel, a button and two components through the type registry, then steps the world
 * once before each test. Time scale and cursor state are static, so they live outside the world
 * that the fixture builds.
 */
#include "game/scene/PauseMenu.h"

#include <gtest/gtest.h>

#include "engine/app/EngineSetup.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/scenefile/TypeRegistry.h"

using namespace engine;

namespace {

// Counts the frames it receives, which tells a test whether the component really stopped and not
// just whether its flag changed.
class Walker final : public Component {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

struct PauseMenuTest : ::testing::Test {
    World world;
    ScriptedInputSource* script = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* button = nullptr;
    Walker* walker = nullptr;
    Walker* idle = nullptr;
    PauseMenu* menu = nullptr;

    void SetUp() override {
        AddEngineSystems(world);
        script = &world.GetSystem<InputSystem>()->AddSource<ScriptedInputSource>();
        panel = &SceneObject::Create("Panel");
        panel->SetActive(false);
        button = &SceneObject::Create("PauseButton");
        walker = &SceneObject::Create("Player").AddComponent<Walker>();
        idle = &SceneObject::Create("Idle").AddComponent<Walker>();
        // One listed component is off from the start, so the tests can tell restoring the earlier
        // state from simply enabling everything on resume.
        idle->SetEnabled(false);
        SceneObject& hud = SceneObject::Create("HUD");
        menu = &hud.AddComponent<PauseMenu>();
        // Set up as a scene file would, through the registered fields.
        TypeRegistry registry;
        RegisterEngineTypes(registry);
        registry.Add<PauseMenu>("PauseMenu");
        std::string error;
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with a half-wired menu.
        ASSERT_TRUE(
            registry.SetField(*menu, "PauseMenu", "panel", FieldValue(ObjectValue{panel}), error))
            << error;
        ASSERT_TRUE(registry.SetField(*menu, "PauseMenu", "pauseButton",
                                      FieldValue(ObjectValue{button}), error))
            << error;
        ListValue list;
        list.items.push_back(FieldValue(ObjectValue{walker}));
        list.items.push_back(FieldValue(ObjectValue{idle}));
        ASSERT_TRUE(registry.SetField(*menu, "PauseMenu", "pausedComponents",
                                      FieldValue(std::move(list)), error))
            << error;
        world.Step(1.0f / 60.0f);
    }
    // The key is released in a frame of its own, so a second call counts as a new press and not as
    // the same key still held.
    void PressP() {
        script->KeyDown(KeyCode::P);
        world.Step(1.0f / 60.0f);
        script->KeyUp(KeyCode::P);
        world.Step(1.0f / 60.0f);
    }
};

TEST_F(PauseMenuTest, PauseStopsTimeAndTheListedComponentsAndShowsThePanel) {
    // Starts from the opposite of what pausing sets, so the checks after Resume prove that the
    // earlier cursor state was remembered.
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    menu->Pause();
    EXPECT_TRUE(menu->IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(walker->Enabled());
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::Visible());
    const double gameTime = Time::GameTime();
    const int frames = walker->frames;
    // Runs for half a second of steps; with the time scale at 0, game time and the walker's count
    // must both stand still.
    world.Run(0.5f, 1.0f / 60.0f);
    EXPECT_EQ(Time::GameTime(), gameTime);
    EXPECT_EQ(walker->frames, frames);

    menu->Resume();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(walker->Enabled());
    EXPECT_FALSE(idle->Enabled());  // was off before the pause: stays off
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::Visible());
}

TEST_F(PauseMenuTest, TheToggleKeyPausesAndResumes) {
    PressP();
    EXPECT_TRUE(menu->IsPaused());
    PressP();
    EXPECT_FALSE(menu->IsPaused());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(PauseMenuTest, LeavingTheSceneWhilePausedDoesNotLeaveTheGameFrozen) {
    menu->Pause();
    // The menu is destroyed without a call to Resume, so its own teardown has to restore the time
    // scale and the listed components. The step afterwards gives the world a frame to carry out
    // the destruction.
    Destroy(&menu->GetSceneObject());
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(walker->Enabled());
}

TEST_F(PauseMenuTest, QuitResumesAndAsksTheApplicationToStop) {
    menu->Pause();
    menu->Quit();
    EXPECT_TRUE(world.QuitRequested());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
