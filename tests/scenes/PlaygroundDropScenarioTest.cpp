// The player dropped from 100 m on the Playground (scenarios/playground-drop.json): with the
// character's extra gravity it comes down at up to about 90 m/s and must land on the terrain,
// not pass through it or stop inside it.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioSetup.h"
#include "engine/app/ScenarioRunner.h"

namespace {

using nlohmann::json;

const std::string SOURCE = TARNWICK_SOURCE_DIR;

struct Sample {
    double t = 0.0;
    json values;
    double Y() const { return values.at("Player.position").at(1).get<double>(); }
    double VerticalSpeed() const {
        return values.at("Player:RigidBody.velocity").at(1).get<double>();
    }
    bool Grounded() const { return values.at("Player:TPController.isGrounded").get<bool>(); }
};

}  // namespace

TEST(PlaygroundDropScenarioTest, DroppedFrom100MetresTheCharacterLandsOnTheGround) {
    engine::ScenarioRunner runner = MakeHeadlessScenarioRunner();
    std::ostringstream out, err;
    const auto result = runner.RunFile(SOURCE + "/scenarios/playground-drop.json", out, err);
    ASSERT_EQ(result.exitCode, engine::ScenarioRunner::EXIT_OK) << err.str();
    EXPECT_EQ(err.str().find("left finite space"), std::string::npos) << err.str();
    std::vector<Sample> samples;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        json j = json::parse(line);
        if (!j.contains("frame") || j.contains("call"))
            continue;
        samples.push_back({j.at("t").get<double>(), std::move(j)});
    }
    ASSERT_FALSE(samples.empty());
    auto at = [&](double t) -> const Sample& {
        for (const Sample& s : samples)
            if (s.t >= t - 1e-6)
                return s;
        return samples.back();
    };
    const double meadow = at(0.4).Y();  // standing on the flat meadow before the drop
    // Fast on the way down (the guard is needed), then on the ground and at rest.
    double fastest = 0.0;
    for (const Sample& s : samples)
        fastest = std::max(fastest, -s.VerticalSpeed());
    EXPECT_GT(fastest, 60.0);
    for (double t : {5.5, 11.5}) {
        SCOPED_TRACE(t);
        const Sample& s = at(t);
        EXPECT_TRUE(s.Grounded());
        EXPECT_LT(std::fabs(s.VerticalSpeed()), 0.5);
        EXPECT_NEAR(s.Y(), at(t - 1.0).Y(), 0.05) << "still sinking";
    }
    EXPECT_NEAR(at(5.5).Y(), meadow, 0.1);
    // The hillside is higher than the meadow; below it the character would have fallen through.
    EXPECT_GT(at(11.5).Y(), meadow - 0.1);
}
