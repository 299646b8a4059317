// The scenario set-up of the tarnwick command runs the game's own scenes: the Playground with its
// content templates, textures and the humanoid player.
#include "app/ScenarioSetup.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(ScenarioSetupTest, ThePlaygroundWalkScenarioWalksThePlayerForwardAndStops) {
    engine::ScenarioRunner runner = MakeHeadlessScenarioRunner();
    std::ostringstream out, err;
    const engine::ScenarioRunner::Result result = runner.RunFile(
        std::string(TARNWICK_SOURCE_DIR) + "/scenarios/playground-walk.json", out, err);
    ASSERT_EQ(result.exitCode, 0) << err.str() << out.str();
    EXPECT_EQ(result.errors, 0) << out.str();
    EXPECT_EQ(result.frames, 210u);

    // Samples every 0.5 s: W is held from 0.5 s to 2.5 s.
    std::vector<nlohmann::json> samples;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json j = nlohmann::json::parse(line);
        if (j.contains("Player.position"))
            samples.push_back(std::move(j));
    }
    ASSERT_EQ(samples.size(), 8u) << out.str();
    auto z = [&](std::size_t i) { return samples[i]["Player.position"][2].get<double>(); };
    auto x = [&](std::size_t i) { return samples[i]["Player.position"][0].get<double>(); };
    EXPECT_NEAR(z(0), -6.0, 1e-6);  // where the scene places the player
    EXPECT_NEAR(z(1), -6.0, 0.01) << "stands still before W goes down";
    EXPECT_GT(z(5) - z(1), 4.0) << "two seconds of walking forward (+Z)";
    EXPECT_NEAR(z(7), z(6), 0.01) << "stopped after W went up";
    for (std::size_t i = 1; i < samples.size(); ++i) {
        EXPECT_TRUE(samples[i]["Player:TPController.isGrounded"].get<bool>()) << samples[i];
        EXPECT_NEAR(x(i), 0.0, 0.05) << "walks straight";
    }
    EXPECT_EQ(samples[3]["Player:TPController.speed"].get<double>(), 1.0);
}

}  // namespace
