// A play session recorded the way `tarnwick record` records it (the game window, SDL events into
// the SDL input source, the input system's recording, the scenario recorder, the file) replays
// headless to identical probes, and the replay ends where the session ended.
#include "app/SessionRecording.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/ScenarioSetup.h"
#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int SESSION_FRAMES = 150;

// What a player does, frame by frame: walk, turn the camera, run, jump, let go.
struct Press {
    int frame;
    SDL_Scancode key;
    bool down;
};
constexpr Press PRESSES[] = {
    {5, SDL_SCANCODE_W, true},         {60, SDL_SCANCODE_LSHIFT, true},
    {80, SDL_SCANCODE_SPACE, true},    {83, SDL_SCANCODE_SPACE, false},
    {100, SDL_SCANCODE_LSHIFT, false}, {100, SDL_SCANCODE_D, true},
    {120, SDL_SCANCODE_W, false},      {120, SDL_SCANCODE_D, false},
};

void PushKey(SDL_Scancode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushMouseMotion(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.x = 160;
    e.motion.y = 90;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

struct Session {
    engine::Vector3 playerEnd;
    std::uint64_t frames = 0;
    std::size_t events = 0;
};

// Plays the session in a small hidden window (the offscreen video driver) and writes the file.
void Record(const std::string& path, Session& session) {
    engine::Application app(
        engine::ApplicationSettings::Offscreen(320, 180, SessionRecording::FRAME_DELTA));
    std::string error;
    ASSERT_TRUE(app.Initialize(error)) << error;
    ASSERT_TRUE(PrepareGame(app.GetWorld(), error)) << error;
    engine::KeyValueStore* playerStore = &engine::KeyValueStore::Instance();

    SessionRecording recording;
    ASSERT_TRUE(recording.Begin(app.GetWorld(), "Playground", error)) << error;
    EXPECT_NE(&engine::KeyValueStore::Instance(), playerStore) << "the session has its own store";
    for (int frame = 0; frame < SESSION_FRAMES; ++frame) {
        for (const Press& p : PRESSES) {
            if (p.frame == frame)
                PushKey(p.key, p.down);
        }
        if (frame >= 30 && frame < 45)
            PushMouseMotion(4, frame % 2 ? 1 : -1);
        ASSERT_TRUE(app.RunFrame());
    }
    const engine::SceneObject* player = app.GetWorld().Find("Player");
    ASSERT_NE(player, nullptr);
    session.playerEnd = player->GetTransform().Position();
    recording.End();
    EXPECT_EQ(&engine::KeyValueStore::Instance(), playerStore) << "the store is put back";
    session.frames = recording.Frames();
    session.events = recording.Scenario().events.size();
    ASSERT_TRUE(recording.Save(path, error)) << error;
}

// Every line of a headless replay but the summary, which carries the wall-clock time.
std::vector<std::string> Replay(const std::string& path) {
    engine::ScenarioRunner runner = MakeHeadlessScenarioRunner();
    std::ostringstream out, err;
    const engine::ScenarioRunner::Result result = runner.RunFile(path, out, err);
    EXPECT_EQ(result.exitCode, 0) << err.str();
    EXPECT_EQ(result.frames, static_cast<std::uint64_t>(SESSION_FRAMES));
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"summary\"") == std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

TEST(SessionRecordingTest, ARecordedSessionReplaysToIdenticalProbes) {
    const fs::path dir =
        fs::temp_directory_path() / ("tarnwick-session-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "session.json").string();

    Session session;
    Record(path, session);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(session.frames, static_cast<std::uint64_t>(SESSION_FRAMES));
    // The screen size, eight key changes and fifteen frames of mouse motion (each with its
    // pointer position).
    EXPECT_GE(session.events, 1u + 8u + 15u);

    engine::ScenarioFile scenario;
    std::string error;
    ASSERT_TRUE(engine::ScenarioFile::Load(path, scenario, error)) << error;
    EXPECT_EQ(scenario.FrameOf(scenario.duration), static_cast<std::uint64_t>(SESSION_FRAMES));
    EXPECT_EQ(scenario.scene, "Playground");
    EXPECT_EQ(scenario.store, "memory");
    const std::vector<std::string> designerProbes = {
        "Player.position", "Player.rotation", "Player:TPController.isGrounded",
        "Player:TPController.speed", "Main Camera.position"};
    EXPECT_EQ(scenario.probes, designerProbes);
    // The screen the session saw: the camera's aspect depends on it.
    ASSERT_FALSE(scenario.events.empty());
    EXPECT_EQ(scenario.events[0].kind, engine::ScenarioEvent::Kind::Screen);
    EXPECT_EQ(scenario.events[0].width, 320);
    EXPECT_EQ(scenario.events[0].height, 180);

    const std::vector<std::string> first = Replay(path);
    const std::vector<std::string> second = Replay(path);
    // A probe line at t = 0 and one every 0.1 s of the 2.5 s session.
    ASSERT_EQ(first.size(), 26u) << testing::PrintToString(first);
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << "line " << i;

    // The replay ends where the session did, to the bit: floats print in their shortest exact
    // form.
    const nlohmann::json last = nlohmann::json::parse(first.back());
    const auto& position = last.at("Player.position");
    EXPECT_EQ(position[0].get<float>(), session.playerEnd.x);
    EXPECT_EQ(position[1].get<float>(), session.playerEnd.y);
    EXPECT_EQ(position[2].get<float>(), session.playerEnd.z);
    EXPECT_GT(session.playerEnd.z, -6.0f + 2.0f) << "the session walked the player forward";

    fs::remove_all(dir);
}

}  // namespace
