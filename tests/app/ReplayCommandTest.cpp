// `tarnwick replay`: headless it prints what `tarnwick scenario` prints; in a window (the
// offscreen video driver here) the probes are the same as headless.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/Commands.h"
#include "tests/app/CommandCapture.h"

namespace {

const std::string WALK = std::string(TARNWICK_SOURCE_DIR) + "/scenarios/playground-walk.json";

TEST(ReplayCommandTest, BadArgumentsExitWithCodeTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const Case cases[] = {
        {{}, "no file given"},
        {{"--window", WALK}, "unknown option --window"},
        {{WALK, WALK}, "exactly one file"},
        {{"--headless", "/no/such/recording.json"}, "/no/such/recording.json"},
    };
    for (const Case& c : cases) {
        const CommandOutput run = RunCommand(RunReplay, c.args);
        EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(c.args);
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
}

TEST(ReplayCommandTest, TheWindowAndHeadlessReplaysPrintTheSameProbesAsTheScenarioCommand) {
    const CommandOutput scenario = RunCommand(RunScenario, {WALK});
    ASSERT_EQ(scenario.exitCode, 0) << scenario.err;
    const CommandOutput headless = RunCommand(RunReplay, {WALK, "--headless"});
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    EXPECT_EQ(ProbeLines(headless.out), ProbeLines(scenario.out));

    // In a window a replay runs at the speed it was played, and drawing the Playground in
    // software is slow: a short walk.
    const std::string shortWalk = testing::TempDir() + "tarnwick-short-walk.json";
    std::ofstream(shortWalk) << R"({"scene": "Playground", "duration": 0.5, "every": 0.1,
        "events": [{"t": 0.1, "key": "W", "down": true}],
        "probes": ["Player.position", "Main Camera.position"]})";
    const CommandOutput shortHeadless = RunCommand(RunReplay, {shortWalk, "--headless"});
    ASSERT_EQ(shortHeadless.exitCode, 0) << shortHeadless.err;
    // The test environment chooses the offscreen video driver: a real window and GL context
    // that no one sees.
    const CommandOutput window = RunCommand(RunReplay, {shortWalk});
    ASSERT_EQ(window.exitCode, 0) << window.err;
    EXPECT_EQ(ProbeLines(window.out), ProbeLines(shortHeadless.out));
    EXPECT_EQ(ProbeLines(window.out).size(), 6u) << window.out;
    std::remove(shortWalk.c_str());
}

}  // namespace
