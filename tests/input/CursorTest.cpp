/*
 * Checks the cursor's lock state and visibility as a game component changes them and as the input
 * source receives them. A scripted source supplies Escape, a small component toggles both values
 * in its frame callback, and the source's applied values are read one step later. Without an input
 * system the setters have no lasting effect.
 */
#include "engine/input/Cursor.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"

using namespace engine;

namespace {

// Escape toggles between a free visible cursor and a hidden one held at the centre.
class CursorToggle : public Component {
public:
    void OnCreate() override { Cursor::SetVisible(true); }
    void OnFrame() override {
        if (!Input::GetKeyDown(KeyCode::Escape))
            return;
        // The lock state is derived from the old visibility, so it must be set before the flip. In
        // the other order, hiding the cursor would leave it unlocked.
        Cursor::SetLockState(Cursor::Visible() ? CursorLockMode::Locked : CursorLockMode::None);
        Cursor::SetVisible(!Cursor::Visible());
    }
};

TEST(CursorTest, EscapeTogglesLockAndVisibilityAndTheSourceIsTold) {
    World world;
    auto& input = world.AddSystem<InputSystem>();
    auto& script = input.AddSource<ScriptedInputSource>();
    SceneObject::Create("Cursor").AddComponent<CursorToggle>();
    world.Step(0.02f);
    EXPECT_TRUE(Cursor::Visible());
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);

    script.KeyDown(KeyCode::Escape);
    world.Step(0.02f);
    EXPECT_FALSE(Cursor::Visible());
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
    world.Step(0.02f);  // the key is still held: no second toggle
    EXPECT_FALSE(Cursor::Visible());
    EXPECT_EQ(script.AppliedLockState(), CursorLockMode::Locked);
    EXPECT_FALSE(script.AppliedVisible());

    script.KeyUp(KeyCode::Escape);
    // A release and a new press within one frame still count as a fresh key down, so the toggle
    // runs again.
    script.KeyDown(KeyCode::Escape);
    world.Step(0.02f);
    EXPECT_TRUE(Cursor::Visible());
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    world.Step(0.02f);
    EXPECT_EQ(script.AppliedLockState(), CursorLockMode::None);
    EXPECT_TRUE(script.AppliedVisible());
}

TEST(CursorTest, WithoutAnInputSystemTheCursorIsFreeAndVisible) {
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    // Both setters were called just before, yet the getters still answer with the free, visible
    // default.
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::Visible());
}

}  // namespace
