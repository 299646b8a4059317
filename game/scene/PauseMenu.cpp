/*
 * Holds the game in one of two states, with the paused flag guarding both transitions. Pause
 * records the time scale, the cursor state and the components it switched off; Resume reads those
 * records back. Restart, Quit and OnDisable all go through Resume, which does nothing when the
 * game is not paused.
 */
#include "game/scene/PauseMenu.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/scenefile/TypeRegistry.h"

void PauseMenu::Pause() {
    // A second Pause would save the already zero time scale and the freed cursor over the real
    // values.
    if (paused)
        return;
    paused = true;
    savedTimeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    switchedOff.clear();
    for (const auto& ref : pausedComponents) {
        engine::Component* c = ref.Get();
        // Only components that are on now are recorded, so one that was already off before the
        // pause stays off after Resume.
        if (c && c->Enabled()) {
            c->SetEnabled(false);
            switchedOff.push_back(ref);
        }
    }
    // Both cursor values must be read before the next two lines overwrite them.
    savedLock = engine::Cursor::LockState();
    savedCursorVisible = engine::Cursor::Visible();
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Cursor::SetVisible(true);
    if (engine::SceneObject* p = panel.Get())
        p->SetActive(true);
    if (engine::SceneObject* b = pauseButton.Get())
        b->SetActive(false);
}

void PauseMenu::Resume() {
    if (!paused)
        return;
    paused = false;
    // A scale of 0 saved (paused by something else first) would leave the game frozen.
    engine::Time::SetTimeScale(savedTimeScale > 0.0f ? savedTimeScale : 1.0f);
    for (const auto& ref : switchedOff) {
        // A component may have gone away during the pause, so each reference is checked again.
        if (engine::Component* c = ref.Get())
            c->SetEnabled(true);
    }
    switchedOff.clear();
    engine::Cursor::SetLockState(savedLock);
    engine::Cursor::SetVisible(savedCursorVisible);
    if (engine::SceneObject* p = panel.Get())
        p->SetActive(false);
    if (engine::SceneObject* b = pauseButton.Get())
        b->SetActive(true);
}

void PauseMenu::TogglePause() {
    if (paused)
        Resume();
    else
        Pause();
}

void PauseMenu::Restart() {
    // Time scale and cursor are set through engine-wide calls, not on scene objects, so they are
    // put back before the load is requested.
    Resume();
    engine::World& world = engine::World::Current();
    world.Scenes().LoadScene(world.Scenes().ActiveScene().Name());
}

void PauseMenu::Quit() {
    Resume();
    engine::World::Current().RequestQuit();
}

void PauseMenu::OnFrame() {
    // Works in both states because this component keeps running while paused, as long as it is not
    // itself in pausedComponents.
    if (engine::Input::GetKeyDown(toggleKey))
        TogglePause();
}

void PauseMenu::OnDisable() {
    // Leaving the scene (or switched off) while paused must not leave the game frozen.
    Resume();
}

void PauseMenu::Describe(engine::TypeBuilder<PauseMenu>& type) {
    type.Setting("panel", &PauseMenu::panel);
    type.Setting("pauseButton", &PauseMenu::pauseButton);
    type.Setting("pausedComponents", &PauseMenu::pausedComponents);
    type.Setting("toggleKey", &PauseMenu::toggleKey);
    type.State("paused", &PauseMenu::paused);
    type.Method("Pause", &PauseMenu::Pause);
    type.Method("Resume", &PauseMenu::Resume);
    type.Method("TogglePause", &PauseMenu::TogglePause);
    type.Method("Restart", &PauseMenu::Restart);
    type.Method("Quit", &PauseMenu::Quit);
}
