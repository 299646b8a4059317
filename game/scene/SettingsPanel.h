#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/scene/PlayerSettings.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace ui {
class Text;
}  // namespace ui
}  // namespace engine

// The settings panel of the pause HUD: master volume, mouse sensitivity, invert Y, fullscreen
// and vsync. It adds a "Настройки" button to the pause window (above its last button, "Quit")
// and builds its own window next to it; the button swaps the pause window for the settings one,
// "Назад" swaps back. Every change is applied at once and kept in the key-value store
// (PlayerSettings), so the next start begins with it.
class SettingsPanel : public engine::Component {
public:
    void Open();
    void Close();
    bool IsOpen() const { return open; }
    // One step of a value: 10 percentage points.
    void VolumeUp() { Change(&PlayerSettings::masterVolumePercent, +STEP_PERCENT); }
    void VolumeDown() { Change(&PlayerSettings::masterVolumePercent, -STEP_PERCENT); }
    void SensitivityUp() { Change(&PlayerSettings::mouseSensitivityPercent, +STEP_PERCENT); }
    void SensitivityDown() { Change(&PlayerSettings::mouseSensitivityPercent, -STEP_PERCENT); }
    void ToggleInvertY() { Toggle(&PlayerSettings::invertY); }
    void ToggleFullscreen() { Toggle(&PlayerSettings::fullscreen); }
    void ToggleVsync() { Toggle(&PlayerSettings::vsync); }
    const PlayerSettings& Settings() const { return settings; }

    void OnStart() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<SettingsPanel>& type);

    static constexpr int STEP_PERCENT = 10;

private:
    // The pause panel's window: gets the "Настройки" button and is hidden while the settings
    // window shows. Without one the panel builds nothing.
    engine::Ref<engine::SceneObject> pauseWindow;

    bool open = false;
    // What the game runs with now: loaded from the store at start (where play applied it).
    PlayerSettings settings;
    engine::Ref<engine::SceneObject> window;  // the settings window built at start
    engine::Ref<engine::Component> volumeText, sensitivityText, invertText, fullscreenText,
        vsyncText;

    void Change(int PlayerSettings::*field, int delta);
    void Toggle(bool PlayerSettings::*field);
    void Commit(const PlayerSettings& next);
    void Refresh();
    void Build(engine::SceneObject& pause);
};
