// `tarnwick record`: what it refuses before a window opens, and a whole session in a window on
// the offscreen video driver, written when the window closes.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "app/Commands.h"
#include "engine/app/ScenarioFile.h"
#include "tests/app/CommandCapture.h"

namespace {

// Sets or clears an environment variable for the scope, then puts the old value back.
struct EnvironmentOverride {
    std::string name;
    std::optional<std::string> old;
    EnvironmentOverride(std::string variable, const char* value) : name(std::move(variable)) {
        if (const char* v = std::getenv(name.c_str()))
            old = v;
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    ~EnvironmentOverride() {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

TEST(RecordCommandTest, BadArgumentsExitWithCodeTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const Case cases[] = {
        {{}, "--out FILE.json is needed"},
        {{"Playground"}, "--out FILE.json is needed"},
        {{"--out"}, "unknown or incomplete option --out"},
        {{"--out", "/no/such/folder/rec.json"}, "does not exist"},
        {{"--out", "rec.json", "Playground", "Menu"}, "at most one scene"},
        {{"--fast", "--out", "rec.json"}, "unknown or incomplete option --fast"},
    };
    for (const Case& c : cases) {
        const CommandOutput run = RunCommand(RunRecord, c.args);
        EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(c.args);
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
}

TEST(RecordCommandTest, WithoutADisplayItSaysThatRecordingNeedsOne) {
    EnvironmentOverride x("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
        driver("SDL_VIDEODRIVER", nullptr);
    const std::string out = testing::TempDir() + "never-written.json";
    const CommandOutput run = RunCommand(RunRecord, {"--out", out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("recording needs a display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("tarnwick scenario"), std::string::npos) << run.err;
}

// The player's side of the session, from another thread as SDL allows: W held for a moment,
// then the window is closed.
void PlayThenClose() {
    using namespace std::chrono_literals;
    const auto start = std::chrono::steady_clock::now();
    while (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        if (std::chrono::steady_clock::now() - start > 60s)
            return;  // the command failed before its window opened; it says why
        std::this_thread::sleep_for(10ms);
    }
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    SDL_PushEvent(&e);
    // The queue is read only by the session's frames: once the key is taken, the session runs.
    while (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN) > 0) {
        if (std::chrono::steady_clock::now() - start > 120s)
            break;
        std::this_thread::sleep_for(10ms);
    }
    std::this_thread::sleep_for(500ms);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

TEST(RecordCommandTest, ClosingTheWindowWritesTheSessionAsAScenarioThatReplays) {
    const std::string out =
        testing::TempDir() + "tarnwick-record-" + std::to_string(getpid()) + ".json";
    std::thread player(PlayThenClose);
    const CommandOutput run = RunCommand(RunRecord, {"--out", out, "Playground"});
    player.join();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("written to " + out), std::string::npos) << run.err;

    engine::ScenarioFile scenario;
    std::string error;
    ASSERT_TRUE(engine::ScenarioFile::Load(out, scenario, error)) << error;
    EXPECT_EQ(scenario.scene, "Playground");
    ASSERT_GE(scenario.events.size(), 2u);
    EXPECT_EQ(scenario.events[0].kind, engine::ScenarioEvent::Kind::Screen);
    EXPECT_EQ(scenario.events[1].kind, engine::ScenarioEvent::Kind::Key);
    EXPECT_EQ(scenario.events[1].input, engine::InputEvent::KeyChange(engine::KeyCode::W, true));
    EXPECT_GT(scenario.FrameOf(scenario.duration), 0u);

    const CommandOutput replay = RunCommand(RunReplay, {out, "--headless"});
    EXPECT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_NE(replay.out.find("\"exitCode\":0"), std::string::npos) << replay.out;
    std::remove(out.c_str());
}

}  // namespace
