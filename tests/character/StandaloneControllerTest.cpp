/*
 * Drives the cursor switch with scripted Escape presses. The component's routine shows and frees
 * the cursor when it starts, and each press then flips between that state and hidden and locked.
 * The cursor state is static and does not belong to the World, so a test sets what it relies on or
 * lets the routine set it.
 */
#include "game/character/StandaloneController.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"

using namespace engine;
using Tarnwick::Runtime::StandaloneController;

namespace {

struct StandaloneControllerTest : ::testing::Test {
    World world;
    InputSystem& input = world.AddSystem<InputSystem>();
    ScriptedInputSource& script = input.AddSource<ScriptedInputSource>();

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(1.0f / 60.0f);
    }
    void PressEscape() {
        script.KeyDown(KeyCode::Escape);
        Frames(1);
        // Without the release the key would stay down, and the next call would not be a new press.
        script.KeyUp(KeyCode::Escape);
        Frames(2);
    }
};

TEST_F(StandaloneControllerTest, EscapeTogglesBetweenFreeAndLocked) {
    // Hidden first, so that a visible cursor after one frame proves that the routine ran.
    Cursor::SetVisible(false);
    SceneObject::Create("Input").AddComponent<StandaloneController>();
    Frames(1);
    // The routine starts by showing the cursor.
    EXPECT_TRUE(Cursor::Visible());
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);

    PressEscape();
    EXPECT_FALSE(Cursor::Visible());
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);

    PressEscape();
    EXPECT_TRUE(Cursor::Visible());
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);

    Frames(10);  // no key, no change
    EXPECT_TRUE(Cursor::Visible());
}

TEST_F(StandaloneControllerTest, TheRoutineEndsWithItsComponent) {
    SceneObject& object = SceneObject::Create("Input");
    object.AddComponent<StandaloneController>();
    Frames(1);
    Destroy(&object);
    Frames(1);
    // A routine that was still running would hide and lock the cursor on this press.
    PressEscape();
    EXPECT_TRUE(Cursor::Visible());
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
}

}  // namespace
