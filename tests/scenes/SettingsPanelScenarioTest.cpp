// The settings panel of the Playground's pause HUD, end to end: P pauses, a finger taps
// "Настройки" and then the volume's "-"; the changes are applied at once and kept in the store
// file, and the panel starts from what the store held.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/ScenarioSetup.h"
#include "engine/app/ScenarioRunner.h"
#include "engine/storage/KeyValueStore.h"
#include "game/scene/PlayerSettings.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(SettingsPanelScenarioTest, TapsOpenTheSettingsAndChangesAreKeptInTheStore) {
    const fs::path dir =
        fs::temp_directory_path() / ("tarnwick-settings-panel-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string storeFile = (dir / "store.db").string();
    {
        auto store = engine::KeyValueStore::OpenFile(storeFile);
        PlayerSettings saved;
        saved.masterVolumePercent = 50;
        ASSERT_TRUE(saved.Save(*store));
    }
    // Screen 1280 x 720 (the HUD scales its 800 x 600 layout by about 1.39): "Настройки" is the
    // pause window's last button (its layout group stacks it under "Меню"), the volume's "-"
    // sits left of its value.
    const std::string scenario = R"({"scene": "Playground", "duration": 2.0, "every": 0.5,
      "store": ")" + storeFile + R"(",
      "events": [
        {"t": 0.2, "key": "P", "down": true}, {"t": 0.25, "key": "P", "down": false},
        {"t": 0.6, "touch": {"id": 0, "phase": "began", "x": 640, "y": 69}},
        {"t": 0.65, "touch": {"id": 0, "phase": "ended", "x": 640, "y": 69}},
        {"t": 1.1, "touch": {"id": 1, "phase": "began", "x": 723, "y": 503}},
        {"t": 1.15, "touch": {"id": 1, "phase": "ended", "x": 723, "y": 503}},
        {"t": 1.3, "call": "HUD:SettingsPanel.ToggleInvertY"}
      ],
      "probes": ["HUD:SettingsPanel.open", "HUD/PausePanel/Window.active",
                 "HUD/PausePanel/SettingsWindow.active"]})";
    engine::ScenarioRunner runner = MakeHeadlessScenarioRunner();
    std::ostringstream out, err;
    const auto result = runner.RunText(scenario, (dir / "settings.json").string(), out, err);
    ASSERT_EQ(result.exitCode, engine::ScenarioRunner::EXIT_OK) << err.str() << out.str();
    EXPECT_EQ(result.errors, 0) << out.str();
    std::istringstream lines(out.str());
    json atHalf, atOne;
    for (std::string line; std::getline(lines, line);) {
        const json j = json::parse(line);
        if (j.contains("frame") && j["t"] == 0.5)
            atHalf = j;
        if (j.contains("frame") && j["t"] == 1.0)
            atOne = j;
    }
    ASSERT_FALSE(atOne.is_null()) << out.str();
    EXPECT_FALSE(atHalf["HUD:SettingsPanel.open"].get<bool>());
    EXPECT_TRUE(atOne["HUD:SettingsPanel.open"].get<bool>()) << "the tap missed Настройки";
    EXPECT_FALSE(atOne["HUD/PausePanel/Window.active"].get<bool>());
    EXPECT_TRUE(atOne["HUD/PausePanel/SettingsWindow.active"].get<bool>());

    auto store = engine::KeyValueStore::OpenFile(storeFile);
    const PlayerSettings kept = PlayerSettings::Load(*store);
    EXPECT_EQ(kept.masterVolumePercent, 40) << "the tap missed the volume's - (from 50)";
    EXPECT_TRUE(kept.invertY);
    EXPECT_EQ(kept.mouseSensitivityPercent, 100);
    store.reset();
    fs::remove_all(dir);
}

}  // namespace
