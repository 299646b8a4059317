/*
 * Carries the player's choices between the key-value store and the running game. Load and Save
 * pass the values through Clamped, so neither hands on a number out of range. Apply sets volume
 * and window state outright, but changes the mouse bindings relative to the settings applied
 * before, so the caller must pass the settings that are really in force.
 */
#include "game/scene/PlayerSettings.h"

#include <algorithm>

#include "engine/app/WindowControl.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/input/InputConfig.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/KeyValueStore.h"

PlayerSettings PlayerSettings::Load(const engine::KeyValueStore& store) {
    const PlayerSettings defaults;
    PlayerSettings s;
    s.masterVolumePercent = store.GetInt(MASTER_VOLUME_KEY, defaults.masterVolumePercent);
    s.mouseSensitivityPercent =
        store.GetInt(MOUSE_SENSITIVITY_KEY, defaults.mouseSensitivityPercent);
    // Flags are stored as integers: 1 or 0 when written, and any nonzero value reads as true.
    s.invertY = store.GetInt(INVERT_Y_KEY, defaults.invertY ? 1 : 0) != 0;
    s.fullscreen = store.GetInt(FULLSCREEN_KEY, defaults.fullscreen ? 1 : 0) != 0;
    s.vsync = store.GetInt(VSYNC_KEY, defaults.vsync ? 1 : 0) != 0;
    return s.Clamped();
}

bool PlayerSettings::Save(engine::KeyValueStore& store) const {
    const PlayerSettings s = Clamped();
    bool ok = store.SetInt(MASTER_VOLUME_KEY, s.masterVolumePercent);
    // The call stands left of && so that it still runs after an earlier write has failed.
    ok = store.SetInt(MOUSE_SENSITIVITY_KEY, s.mouseSensitivityPercent) && ok;
    ok = store.SetInt(INVERT_Y_KEY, s.invertY ? 1 : 0) && ok;
    ok = store.SetInt(FULLSCREEN_KEY, s.fullscreen ? 1 : 0) && ok;
    ok = store.SetInt(VSYNC_KEY, s.vsync ? 1 : 0) && ok;
    return ok;
}

PlayerSettings PlayerSettings::Clamped() const {
    PlayerSettings s = *this;
    s.masterVolumePercent =
        std::clamp(s.masterVolumePercent, MIN_VOLUME_PERCENT, MAX_VOLUME_PERCENT);
    s.mouseSensitivityPercent =
        std::clamp(s.mouseSensitivityPercent, MIN_SENSITIVITY_PERCENT, MAX_SENSITIVITY_PERCENT);
    return s;
}

void PlayerSettings::ApplyToInput(const PlayerSettings& applied,
                                  engine::InputConfig& config) const {
    // Clamping keeps the divisor below at 10 or more, so it cannot be zero.
    const PlayerSettings from = applied.Clamped(), to = Clamped();
    // Going from 100 to 150 scales by 1.5, and from 150 to 300 by 2, which together make 3 times
    // the bindings' own sensitivity.
    const float scale = static_cast<float>(to.mouseSensitivityPercent) /
                        static_cast<float>(from.mouseSensitivityPercent);
    // Flipping only on a change keeps an inversion that the bindings had from the start.
    const bool flip = from.invertY != to.invertY;
    for (engine::InputAxisSettings& axis : config.axes) {
        // Both name and type must match, so an entry called "Mouse X" that reads another device is
        // left alone.
        const bool mouseX = axis.name == "Mouse X" && axis.type == engine::InputAxisType::MouseX;
        const bool mouseY = axis.name == "Mouse Y" && axis.type == engine::InputAxisType::MouseY;
        if (!mouseX && !mouseY)
            continue;
        axis.sensitivity *= scale;
        if (mouseY && flip)
            axis.invert = !axis.invert;
    }
}

void PlayerSettings::Apply(engine::World& world, const PlayerSettings& applied) const {
    const PlayerSettings s = Clamped();
    engine::AudioListener::SetMasterVolume(static_cast<float>(s.masterVolumePercent) / 100.0f);
    if (engine::InputSystem* input = world.GetSystem<engine::InputSystem>()) {
        // Edits a copy, then hands the whole configuration back through SetConfig.
        engine::InputConfig config = input->Config();
        ApplyToInput(applied, config);
        input->SetConfig(std::move(config));
    }
    // Without a window system in the world, fullscreen and vsync are skipped.
    if (engine::WindowControl* window = world.GetSystem<engine::WindowControl>()) {
        window->SetFullscreen(s.fullscreen);
        window->SetVsync(s.vsync);
    }
}
