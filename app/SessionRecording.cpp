#include "app/SessionRecording.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "app/GameSetup.h"
#include "engine/app/ScenarioRecorder.h"
#include "engine/app/ScenarioTarget.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/render/Screen.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/storage/KeyValueStore.h"

namespace {

// Adds the probes whose object and component the loaded scene has; a probe of something the
// scene lacks would make the replay fault.
void ChooseProbes(engine::World& world, std::vector<std::string>& probes) {
    const engine::TypeRegistry& registry = RegisterGame();
    const char* const candidates[] = {
        "Player.position",           "Player.rotation",      "Player:TPController.isGrounded",
        "Player:TPController.speed", "Main Camera.position",
    };
    for (const char* text : candidates) {
        engine::ScenarioTarget target;
        std::string error;
        if (engine::ScenarioTarget::Parse(text, target, error) &&
            engine::ScenarioTarget::Resolve(world, target, registry, error))
            probes.emplace_back(text);
    }
}

}  // namespace

// Notes the screen size each frame of the session sees whenever it changes (the first frame,
// a resize, fullscreen). Added after the other systems: the window has applied its events by
// then.
struct SessionRecording::ScreenWatch final : engine::WorldSystem {
    struct Change {
        std::uint64_t frame;
        int width;
        int height;
    };
    bool active = true;
    std::uint64_t frame = 0;
    std::vector<Change> changes;

    void BeginFrame() override {
        if (!active)
            return;
        const int w = engine::Screen::Width(), h = engine::Screen::Height();
        if (changes.empty() || changes.back().width != w || changes.back().height != h)
            changes.push_back({frame, w, h});
        ++frame;
    }
};

SessionRecording::SessionRecording() = default;

SessionRecording::~SessionRecording() {
    End();
}

bool SessionRecording::Begin(engine::World& world, const std::string& scene, std::string& error) {
    engine::InputSystem* input = world.GetSystem<engine::InputSystem>();
    if (!input) {
        error = "the world has no input system to record";
        return false;
    }
    header_ = engine::ScenarioFile{};
    header_.frameDelta = FRAME_DELTA;
    header_.seed = SEED;
    header_.store = "memory";
    header_.every = PROBE_EVERY;
    header_.date = engine::Time::Today();  // the system clock's, unless set already
    engine::Time::SetToday(header_.date);
    engine::Random::Global().InitState(header_.seed);
    playerStore_ = engine::KeyValueStore::SetInstance(engine::KeyValueStore::OpenInMemory());

    bool loaded = false;
    if (scene.empty()) {
        header_.sceneBuildIndex = 0;
        loaded = world.Scenes().LoadSceneNow(0);
    } else {
        // A scene file is written with its absolute path, so that the recording replays from
        // any working directory.
        std::error_code ec;
        const std::filesystem::path path(scene);
        const bool isFile = path.extension() == ".json" && std::filesystem::exists(path, ec);
        header_.scene =
            isFile ? std::filesystem::absolute(path, ec).lexically_normal().string() : scene;
        loaded = world.Scenes().LoadSceneNow(header_.scene);
    }
    if (!loaded) {
        error = "the scene " + (scene.empty() ? std::string("of build index 0") : scene) +
                " did not load (see the log above)";
        engine::KeyValueStore::SetInstance(std::move(playerStore_));
        return false;
    }
    // The scene's own physics step, written down so that the replay uses it whatever the scene
    // file says by then.
    header_.fixedDelta = engine::Time::FixedDeltaTime();
    ChooseProbes(world, header_.probes);

    world_ = &world;
    screen_ = &world.AddSystem<ScreenWatch>();
    input_.Clear();
    input->StartRecording(input_);
    startFrame_ = engine::Time::FrameCount();
    frames_ = 0;
    scenario_ = header_;
    return true;
}

void SessionRecording::End() {
    if (!world_)
        return;
    if (engine::InputSystem* input = world_->GetSystem<engine::InputSystem>())
        input->StopRecording();
    frames_ = engine::Time::FrameCount() - startFrame_;
    engine::ScenarioRecorder recorder(header_);
    recorder.Add(input_);
    screen_->active = false;
    for (const ScreenWatch::Change& c : screen_->changes)
        recorder.AddScreen(c.frame, c.width, c.height);
    screen_ = nullptr;
    recorder.CoverFrames(frames_);
    scenario_ = recorder.Scenario();
    engine::KeyValueStore::SetInstance(std::move(playerStore_));
    world_ = nullptr;
}

bool SessionRecording::Save(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << scenario_.ToJson();
    out.close();
    if (!out) {
        error = path + ": cannot write the recording";
        return false;
    }
    return true;
}
