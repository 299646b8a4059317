#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/input/CursorLockMode.h"
#include "engine/input/KeyCode.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

// The pause HUD's logic: pausing stops game time (time scale 0), switches the listed components
// off (the character's controller: no input reaches it), frees and shows the cursor and shows the
// panel; resuming puts all of it back. The panel and its buttons are scene-file UI whose buttons
// call Resume, Restart and Quit; a button added to the panel in the scene file needs nothing
// here. The toggle key pauses and resumes too.
class PauseMenu : public engine::Component {
public:
    bool IsPaused() const { return paused; }
    void Pause();
    void Resume();
    void TogglePause();
    // Resumes, then loads the active scene again (at the end of the frame).
    void Restart();
    // Resumes, then asks the application to stop.
    void Quit();

    void OnFrame() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<PauseMenu>& type);

private:
    // Shown while paused.
    engine::Ref<engine::SceneObject> panel;
    // Shown while running (the pause button).
    engine::Ref<engine::SceneObject> pauseButton;
    // Switched off while paused (those that were on are switched on again).
    std::vector<engine::Ref<engine::Component>> pausedComponents;
    engine::KeyCode toggleKey = engine::KeyCode::P;

    bool paused = false;
    float savedTimeScale = 1.0f;
    engine::CursorLockMode savedLock = engine::CursorLockMode::None;
    bool savedCursorVisible = true;
    std::vector<engine::Ref<engine::Component>> switchedOff;
};
