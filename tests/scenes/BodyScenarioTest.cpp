// The fall chain on the Playground, run by the scenario runner the `tarnwick scenario` command
// uses: scenarios/body-fall.json (off the 6 m drop ledge: ragdoll, band damage, rest, get-up,
// controller back) and scenarios/body-fatal-fall.json (off the 12 m tower: death, respawn behind
// the fade, release, get-up). Times are checked to a frame: an event that happens inside a frame
// shows in that frame's probe line.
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
constexpr double FRAME = 1.0 / 60.0;
constexpr double EPS = 1e-4;

struct Outcome {
    engine::ScenarioRunner::Result result;
    std::string errors;
    std::vector<json> lines;  // probe lines, in order

    const json& at(std::size_t i) const { return lines.at(i); }
    double T(std::size_t i) const { return lines.at(i).at("t").get<double>(); }
    std::string S(std::size_t i, const std::string& probe) const {
        return lines.at(i).at(probe).get<std::string>();
    }
    double D(std::size_t i, const std::string& probe) const {
        return lines.at(i).at(probe).get<double>();
    }
    bool B(std::size_t i, const std::string& probe) const {
        return lines.at(i).at(probe).get<bool>();
    }
    // The first line from `from` on where `pred` holds; lines.size() when none.
    template <class P>
    std::size_t First(std::size_t from, P pred) const {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (pred(i))
                return i;
        return lines.size();
    }
};

Outcome RunScenario(const std::string& name) {
    engine::ScenarioRunner runner = MakeHeadlessScenarioRunner();
    std::ostringstream out, err;
    Outcome run;
    run.result = runner.RunFile(SOURCE + "/scenarios/" + name, out, err);
    run.errors = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        json j = json::parse(line);
        if (j.contains("frame") && !j.contains("call"))
            run.lines.push_back(std::move(j));
    }
    return run;
}

const std::string STATE = "Player:AdaptiveRagdollSystem.ragdollState";
const std::string TIME_CACHE = "Player:AdaptiveRagdollSystem.timeCache";
const std::string END_TIME = "Player:AdaptiveRagdollSystem.ragdollingEndTime";
const std::string ON_BACK = "Player:AdaptiveRagdollSystem.liesOnBack";
const std::string ENABLED = "Player:TPController.enabled";
const std::string HEALTH = "Player:CharacterHealth.health";
const std::string ANIM_STATE = "Player:Animator.currentState";

#define ASSERT_CLEAN(run)                                                              \
    ASSERT_EQ((run).result.exitCode, engine::ScenarioRunner::EXIT_OK) << (run).errors; \
    ASSERT_EQ((run).result.errors, 0) << (run).errors;                                 \
    ASSERT_EQ((run).result.warnings, 0) << (run).errors;                               \
    ASSERT_FALSE((run).lines.empty())

// From line `blend` (the first in BlendToAnim): the right get-up for the side the body rests on,
// its stand time, the 0.5 s blend and the controller back after the stand time.
void ExpectGetUp(const Outcome& run, std::size_t blend) {
    ASSERT_LT(blend, run.lines.size());
    ASSERT_GT(blend, 0u);
    const double end = run.D(blend, END_TIME);
    EXPECT_GT(end, run.T(blend - 1) - EPS);
    EXPECT_LE(end, run.T(blend) + EPS);
    const bool onBack = run.B(blend - 1, ON_BACK);
    const double stand = onBack ? 2.8 : 2.2;
    EXPECT_NEAR(run.D(blend, TIME_CACHE), end + stand, 1e-3);
    ASSERT_LT(blend + 1, run.lines.size());
    EXPECT_EQ(run.S(blend + 1, ANIM_STATE), onBack ? "FromBack" : "FromBelly");

    const std::size_t animated =
        run.First(blend, [&](std::size_t i) { return run.S(i, STATE) == "Animated"; });
    ASSERT_LT(animated, run.lines.size());
    EXPECT_GE(run.T(animated) - end, 0.5 - EPS);
    EXPECT_LT(run.T(animated) - end, 0.5 + FRAME + EPS);

    const std::size_t back = run.First(blend, [&](std::size_t i) { return run.B(i, ENABLED); });
    ASSERT_LT(back, run.lines.size());
    EXPECT_GE(run.T(back), end + stand - EPS);
    EXPECT_LT(run.T(back), end + stand + FRAME + EPS);
    for (std::size_t i = blend; i < back; ++i)
        ASSERT_FALSE(run.B(i, ENABLED)) << "controller on early at " << run.T(i);
}

TEST(BodyScenarioTest, OffTheDropLedgeIntoTheRagdollWithBandDamageAndUpAgain) {
    const Outcome run = RunScenario("body-fall.json");
    ASSERT_CLEAN(run);
    const std::size_t entry =
        run.First(0, [&](std::size_t i) { return run.S(i, STATE) != "Animated"; });
    ASSERT_LT(entry, run.lines.size());
    ASSERT_GT(entry, 0u);
    // A fall throws the body at 10 m/s vertical: straight to waiting for rest.
    EXPECT_EQ(run.S(entry, STATE), "WaitStablePosition");
    // The step checks the speed the previous step left: the entry comes within a frame of the
    // first line that shows 10 m/s.
    const std::size_t fast = run.First(0, [&](std::size_t i) {
        return std::fabs(run.at(i).at("Player:RigidBody.velocity").at(1).get<double>()) >= 10.0;
    });
    EXPECT_TRUE(entry == fast || entry == fast + 1) << "fast " << fast << " entry " << entry;
    EXPECT_GE(std::fabs(run.at(entry).at("Player/Hips:RigidBody.velocity").at(1).get<double>()),
              9.5);
    const double entered = run.D(entry, TIME_CACHE);
    EXPECT_GT(entered, run.T(entry - 1) - EPS);
    EXPECT_LE(entered, run.T(entry) + EPS);
    EXPECT_FALSE(run.B(entry, ENABLED));
    EXPECT_EQ(run.D(entry, HEALTH), 100);

    const std::size_t blend =
        run.First(entry, [&](std::size_t i) { return run.S(i, STATE) == "BlendToAnim"; });
    ASSERT_LT(blend, run.lines.size());
    // One landing, one band: the drop ledge costs 35 (12 to 16 m/s) and leaves the character
    // alive; nothing more until the get-up.
    EXPECT_EQ(run.D(blend, HEALTH), 65);
    int changes = 0;
    for (std::size_t i = entry + 1; i <= blend; ++i)
        changes += run.D(i, HEALTH) != run.D(i - 1, HEALTH);
    EXPECT_EQ(changes, 1);
    // At rest: the stand delay counts from the entry.
    EXPECT_GE(run.D(blend, END_TIME) - entered, 1.5 - EPS);
    ExpectGetUp(run, blend);
}

TEST(BodyScenarioTest, OffTheTowerToDeathThenRespawnBehindTheFadeAndUpAgain) {
    const Outcome run = RunScenario("body-fatal-fall.json");
    ASSERT_CLEAN(run);
    const std::string DEATH = "Player:CharacterHealth.deathActionIsCalled";
    const std::string STORED = "RespawnPoint:RespawnManager.storedTime";
    const std::string RESPAWNING = "RespawnPoint:RespawnManager.isRespawning";
    const std::size_t dead = run.First(0, [&](std::size_t i) { return run.D(i, HEALTH) == 0; });
    ASSERT_LT(dead, run.lines.size());
    EXPECT_TRUE(run.B(dead, DEATH));
    const double seen = run.D(dead, STORED);  // the manager sees the death in the same frame
    EXPECT_NEAR(seen, run.T(dead), FRAME + EPS);
    int deaths = 0;
    for (std::size_t i = 1; i < run.lines.size(); ++i)
        deaths += run.B(i, DEATH) && !run.B(i - 1, DEATH);
    EXPECT_EQ(deaths, 1);
    // The dead body is held.
    const std::size_t held =
        run.First(dead, [&](std::size_t i) { return run.S(i, STATE) == "Ragdolled"; });
    ASSERT_LT(held, run.lines.size());

    const std::size_t fading = run.First(dead, [&](std::size_t i) { return run.B(i, RESPAWNING); });
    ASSERT_LT(fading, run.lines.size());
    EXPECT_GE(run.T(fading) - seen, 3.0 - EPS);
    EXPECT_LT(run.T(fading) - seen, 3.0 + FRAME + EPS);
    const std::size_t moved = run.First(fading, [&](std::size_t i) {
        const json& p = run.at(i).at("Player.position");
        return std::hypot(p.at(0).get<double>() - 0.0, p.at(2).get<double>() + 6.0) <= 1.0 + 1e-4;
    });
    ASSERT_LT(moved, run.lines.size());
    EXPECT_GE(run.T(moved) - seen, 3.5 - EPS);
    EXPECT_LT(run.T(moved) - seen, 3.5 + FRAME + EPS);
    EXPECT_EQ(run.D(moved, HEALTH), 100);
    EXPECT_NEAR(run.at(moved).at("Player.position").at(1).get<double>(), 0.05, 1e-4);
    EXPECT_GT(
        run.at(moved).at("[Singleton] ScreenFade:ScreenFade.currentColor").at(3).get<double>(), 0.5)
        << "the move is behind the fade";
    // Released in the next frame, then up again as after any fall.
    ASSERT_LT(moved + 1, run.lines.size());
    EXPECT_EQ(run.S(moved + 1, STATE), "WaitStablePosition");
    EXPECT_FALSE(run.B(moved + 1, DEATH));
    const std::size_t blend =
        run.First(moved, [&](std::size_t i) { return run.S(i, STATE) == "BlendToAnim"; });
    ExpectGetUp(run, blend);
    EXPECT_EQ(run.D(run.lines.size() - 1, HEALTH), 100);
}

}  // namespace
