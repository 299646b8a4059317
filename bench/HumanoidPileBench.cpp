// N humanoids (the Humanoid template) stacked at one point, from a scene file on a slab: the
// time to load the scene (read, build, activate, first physics flush), of its first frame, of
// each later frame, and of tearing it down (loading an empty scene). Every body of the pile
// overlaps every other (N = 1 000 are about 12 000 bodies: capsules plus ragdoll bones), which
// the physics bounds with its pair budget; the figures show what still grows faster than N.
// Headless (null renderer, silent audio), one run per N: each builds its own world.
//
// Counters, seconds: load_s, first_frame_s, frame_s (mean of the next frames), teardown_s.
//
// Measured (release, 15 cores shared, load 1-8, three runs each), N = 1 000, before -> after the
// per-type component index and the per-collider contact index: load 32.0-39.9 -> 15.0-17.3 s, first
// frame 60.0-64.3 -> 22.2-37.1 s, later frames 4.0-4.3 -> 3.1-5.7 s (rays and sweeps through the
// pile, untouched), teardown 2.7-2.9 -> 0.33-0.53 s. N = 300: load 0.93-0.96 -> 0.58-0.95 s,
// teardown 0.90-0.97 -> 0.16-0.18 s. What is left of the load and the first frame is the broadphase
// pairing every body with every body it overlaps (see docs/performance.md).
// Then the pair filter's one record per object and a body removal that visits its own joints
// (interleaved, load 2-7): load 16.2-25.6 -> 8.1-12.9 s, first frame 34.9-36.6 -> 23.7-35.5 s,
// teardown 0.39-0.58 -> 0.27-0.31 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "engine/app/Application.h"
#include "engine/core/DebugLog.h"
#include "engine/core/World.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float FRAME = 0.02f;
constexpr int LATER_FRAMES = 3;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string PileScene(int count) {
    std::string text = R"({"settings": {"physicsStep": 0.02}, "objects": [
  {"name": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [30, 1, 30]},
   "components": [{"type": "BoxCollider"}]},
  {"name": "Input", "components": [{"type": "StandaloneController"}]},
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [3, 1.5, -3]},
   "components": [{"type": "Camera"}]})";
    for (int i = 0; i < count; ++i) {
        text += ",\n  {\"name\": \"Player" + std::to_string(i) +
                R"(", "template": "Humanoid", "transform": {"position": [0, 0, 0]}})";
    }
    return text + "\n]}\n";
}

void BM_HumanoidPile(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string path = "/tmp/tarnwick-humanoid-pile-" + std::to_string(getpid()) + "-" +
                             std::to_string(count) + ".json";
    std::ofstream(path) << PileScene(count);
    engine::ApplicationSettings settings;
    settings.headless = true;
    settings.hidden = true;
    double load = 0.0, first = 0.0, later = 0.0, teardown = 0.0;
    for (auto _ : state) {
        engine::LogCapture quiet;  // the pair budget's warning
        auto app = std::make_unique<engine::Application>(settings);
        std::string error;
        if (!app->Initialize(error) || !PrepareGame(app->GetWorld(), error)) {
            state.SkipWithError(("cannot start the game: " + error).c_str());
            break;
        }
        engine::World& world = app->GetWorld();
        world.Scenes().RegisterBuilder("Empty", [](engine::Scene&, std::string&) { return true; });
        Clock::time_point start = Clock::now();
        if (!world.Scenes().LoadSceneNow(path)) {
            state.SkipWithError(("cannot load " + path).c_str());
            break;
        }
        load += Since(start);
        start = Clock::now();
        world.Step(FRAME);
        first += Since(start);
        start = Clock::now();
        for (int i = 0; i < LATER_FRAMES; ++i)
            world.Step(FRAME);
        later += Since(start) / LATER_FRAMES;
        start = Clock::now();
        world.Scenes().LoadSceneNow("Empty");
        teardown += Since(start);
    }
    std::remove(path.c_str());
    const auto runs = static_cast<double>(state.iterations());
    state.counters["load_s"] = load / runs;
    state.counters["first_frame_s"] = first / runs;
    state.counters["frame_s"] = later / runs;
    state.counters["teardown_s"] = teardown / runs;
}
BENCHMARK(BM_HumanoidPile)
    ->ArgName("humanoids")
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
