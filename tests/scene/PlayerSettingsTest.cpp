// The player's settings live in the store (a real SQLite file), survive a restart, are clamped
// when the file was edited by hand, and reach the game: volume, mouse bindings, vsync.
#include "game/scene/PlayerSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/app/EngineSetup.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/InputConfig.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

struct PlayerSettingsTest : ::testing::Test {
    // The process id keeps test programs running at the same time out of each other's store.
    fs::path dir = fs::temp_directory_path() / ("tarnwick-settings-" + std::to_string(getpid()));
    std::string File() const { return (dir / "store.db").string(); }
    ~PlayerSettingsTest() override {
        // The overload taking an error code does not throw, which matters in a destructor, and a
        // directory that was never created is no problem.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

TEST_F(PlayerSettingsTest, SavedSettingsComeBackAfterARestartAndBadValuesAreClamped) {
    {
        // The inner scope ends the first store's life before the file is opened again, so the
        // values read later come from disk and not from memory.
        auto store = engine::KeyValueStore::OpenFile(File());
        EXPECT_EQ(PlayerSettings::Load(*store), PlayerSettings{});  // the defaults at first
        PlayerSettings s;
        s.masterVolumePercent = 40;
        s.mouseSensitivityPercent = 250;
        s.invertY = true;
        s.fullscreen = true;
        s.vsync = false;
        ASSERT_TRUE(s.Save(*store));
    }
    auto store = engine::KeyValueStore::OpenFile(File());
    const PlayerSettings back = PlayerSettings::Load(*store);
    EXPECT_EQ(back.masterVolumePercent, 40);
    EXPECT_EQ(back.mouseSensitivityPercent, 250);
    EXPECT_TRUE(back.invertY);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_FALSE(back.vsync);

    // Writes straight to the keys, bypassing Save, as a hand edit would. Load must then bring 900
    // down to the maximum volume and -5 up to the minimum sensitivity.
    store->SetInt(PlayerSettings::MASTER_VOLUME_KEY, 900);
    store->SetInt(PlayerSettings::MOUSE_SENSITIVITY_KEY, -5);
    const PlayerSettings clamped = PlayerSettings::Load(*store);
    EXPECT_EQ(clamped.masterVolumePercent, PlayerSettings::MAX_VOLUME_PERCENT);
    EXPECT_EQ(clamped.mouseSensitivityPercent, PlayerSettings::MIN_SENSITIVITY_PERCENT);
}

TEST_F(PlayerSettingsTest, SensitivityAndInvertYChangeOnlyTheMouseBindingsAndUndoExactly) {
    const engine::InputConfig base = engine::InputConfig::Defaults();
    PlayerSettings s;
    s.mouseSensitivityPercent = 200;
    s.invertY = true;
    engine::InputConfig config = base;
    // The first argument names the settings already in effect on the config. ApplyToInput needs
    // them to take out their effect before adding its own, so passing the wrong ones would
    // compound the scaling or flip the inversion twice.
    s.ApplyToInput(PlayerSettings{}, config);
    // Applying the same settings again changes nothing; going back to the defaults restores
    // the bindings.
    engine::InputConfig again = config;
    s.ApplyToInput(s, again);
    EXPECT_EQ(config, again);
    engine::InputConfig back = config;
    PlayerSettings{}.ApplyToInput(s, back);
    EXPECT_EQ(back, base);
    ASSERT_EQ(config.axes.size(), base.axes.size());
    int mouseEntries = 0;
    for (std::size_t i = 0; i < base.axes.size(); ++i) {
        const engine::InputAxisSettings& before = base.axes[i];
        const engine::InputAxisSettings& after = config.axes[i];
        const bool mouse = before.type == engine::InputAxisType::MouseX ||
                           before.type == engine::InputAxisType::MouseY;
        mouseEntries += mouse ? 1 : 0;
        // A sensitivity of 200 percent doubles the mouse axes; every other axis keeps a factor of
        // 1.
        EXPECT_FLOAT_EQ(after.sensitivity, before.sensitivity * (mouse ? 2.0f : 1.0f))
            << before.name;
        // Comparing with != flips the expected invert flag for MouseY entries only, whatever its
        // value was before.
        EXPECT_EQ(after.invert, before.invert != (before.type == engine::InputAxisType::MouseY))
            << before.name;
    }
    // Guards against the loop passing without having met a mouse axis: the defaults must hold
    // exactly two such entries.
    EXPECT_EQ(mouseEntries, 2);
}

TEST_F(PlayerSettingsTest, ApplyingReachesTheRunningGame) {
    engine::ApplicationSettings offscreen = engine::ApplicationSettings::Offscreen(64, 48);
    // Installs the engine systems with silent audio, so the test needs no sound device.
    offscreen.installSystems = [](engine::World& w) {
        engine::AddEngineSystems(w, engine::AudioOutput::Silent);
    };
    engine::Application app(offscreen);
    std::string error;
    ASSERT_TRUE(app.Initialize(error)) << error;
    engine::InputSystem* input = app.GetWorld().GetSystem<engine::InputSystem>();
    ASSERT_NE(input, nullptr);
    // A copy taken before anything is applied, to compare against once the settings have been
    // undone.
    const engine::InputConfig base = input->Config();
    PlayerSettings s;
    s.masterVolumePercent = 25;
    s.vsync = false;
    s.invertY = true;
    s.Apply(app.GetWorld(), PlayerSettings{});
    EXPECT_FLOAT_EQ(engine::AudioListener::MasterVolume(), 0.25f);
    EXPECT_FALSE(app.Vsync());
    EXPECT_NE(input->Config(), base);
    // Applies the defaults and names s as the previous settings, so the bindings return exactly to
    // base, vsync comes back on and the volume returns to 1.0.
    PlayerSettings{}.Apply(app.GetWorld(), s);
    EXPECT_EQ(input->Config(), base);
    EXPECT_TRUE(app.Vsync());
    EXPECT_FLOAT_EQ(engine::AudioListener::MasterVolume(), 1.0f);
}

}  // namespace
