#pragma once

namespace engine {
class InputConfig;
class KeyValueStore;
class World;
}  // namespace engine

// What the player sets in the settings panel, kept in the key-value store next to the progress
// and applied when play starts. The store holds integers, so the fractional settings are kept in
// percent.
struct PlayerSettings {
    static constexpr int MIN_VOLUME_PERCENT = 0;
    static constexpr int MAX_VOLUME_PERCENT = 100;
    static constexpr int MIN_SENSITIVITY_PERCENT = 10;
    static constexpr int MAX_SENSITIVITY_PERCENT = 400;

    int masterVolumePercent = 100;      // of the game's full loudness
    int mouseSensitivityPercent = 100;  // of the bindings' mouse sensitivity
    bool invertY = false;               // mouse up looks down
    bool fullscreen = false;
    bool vsync = true;

    // Store keys, one per setting.
    static constexpr const char* MASTER_VOLUME_KEY = "settings.masterVolumePercent";
    static constexpr const char* MOUSE_SENSITIVITY_KEY = "settings.mouseSensitivityPercent";
    static constexpr const char* INVERT_Y_KEY = "settings.invertY";
    static constexpr const char* FULLSCREEN_KEY = "settings.fullscreen";
    static constexpr const char* VSYNC_KEY = "settings.vsync";

    // The settings in `store`; a missing key keeps its default, a value out of range (a store
    // edited by hand) is clamped into it.
    static PlayerSettings Load(const engine::KeyValueStore& store);
    // Writes every setting; false when a write failed (the store has logged why).
    bool Save(engine::KeyValueStore& store) const;
    // Clamps every value into its range.
    PlayerSettings Clamped() const;

    // Changes the mouse bindings of `config` (the "Mouse X" and "Mouse Y" entries read from the
    // mouse) from what `applied` made of them to what these settings make: the sensitivity
    // scaled, "Mouse Y" inverted. `applied` is PlayerSettings{} for bindings no settings have
    // touched yet.
    void ApplyToInput(const PlayerSettings& applied, engine::InputConfig& config) const;
    // Volume, mouse bindings and (with a window) fullscreen and vsync of the running game in
    // `world`, changed from `applied` as for ApplyToInput.
    void Apply(engine::World& world, const PlayerSettings& applied) const;

    friend bool operator==(const PlayerSettings&, const PlayerSettings&) = default;
};
