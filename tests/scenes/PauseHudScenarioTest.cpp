// The Playground's pause HUD driven by scenarios/playground-pause.json: fingers tap the pause
// button and then Resume, P pauses and resumes; the runner's probes show what happened.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioSetup.h"
#include "engine/app/ScenarioRunner.h"

namespace {

using nlohmann::json;

std::vector<json> RunScenario(const std::string& file, engine::ScenarioRunner::Result& result,
                              std::string& errors) {
    engine::ScenarioRunner runner = MakeHeadlessScenarioRunner();
    std::ostringstream out, err;
    result = runner.RunFile(std::string(TARNWICK_SOURCE_DIR) + "/scenarios/" + file, out, err);
    errors = err.str();
    std::vector<json> samples;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        json j = json::parse(line);
        if (j.contains("frame"))
            samples.push_back(std::move(j));
    }
    return samples;
}

const json& At(const std::vector<json>& samples, double t) {
    for (const json& s : samples) {
        if (s.at("t").get<double>() >= t - 1e-6)
            return s;
    }
    return samples.back();
}

TEST(PauseHudScenarioTest, TouchesPauseAndResumeAndTheCharacterWaits) {
    engine::ScenarioRunner::Result result;
    std::string errors;
    const std::vector<json> s = RunScenario("playground-pause.json", result, errors);
    ASSERT_EQ(result.exitCode, engine::ScenarioRunner::EXIT_OK) << errors;
    ASSERT_EQ(result.errors, 0) << errors;
    ASSERT_FALSE(s.empty());
    const char* PAUSED = "HUD:PauseMenu.paused";
    const char* PANEL = "HUD/PausePanel.active";
    const char* CONTROLLER = "Player:TPController.enabled";
    EXPECT_FALSE(At(s, 0.25)[PAUSED].get<bool>());
    // Tapped at 0.5 s: paused, panel shown, the controller off; W held while paused moves
    // nothing.
    for (double t : {0.75, 1.25, 1.5}) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(At(s, t)[PAUSED].get<bool>());
        EXPECT_TRUE(At(s, t)[PANEL].get<bool>());
        EXPECT_FALSE(At(s, t)[CONTROLLER].get<bool>());
    }
    EXPECT_EQ(At(s, 0.75)["Player.position"], At(s, 1.5)["Player.position"]);
    // Resume tapped at 1.5 s: running again and W walks.
    EXPECT_FALSE(At(s, 1.75)[PAUSED].get<bool>());
    EXPECT_FALSE(At(s, 1.75)[PANEL].get<bool>());
    EXPECT_GT(At(s, 2.0)["Player.position"][2].get<double>(),
              At(s, 1.5)["Player.position"][2].get<double>() + 0.3);
    // P at 2.2 s pauses, at 2.7 s resumes.
    EXPECT_TRUE(At(s, 2.5)[PAUSED].get<bool>());
    EXPECT_FALSE(At(s, 3.0)[PAUSED].get<bool>());
}

}  // namespace
