// Frame time of the Playground at 1280 x 720, drawn offscreen on the GL backend (Mesa's
// llvmpipe on machines without a GPU), with render and logic reported apart; and the same frames
// on the null renderer. The player walks in a circle while the camera orbits, so that the view,
// the shadows and the animation keep changing.
//
// Counters, per frame, milliseconds:
//   render_ms   gathering the scene and drawing it, until the device has finished (glFinish)
//   logic_ms    everything else of the frame: input, physics, animation, game code, GUI pass
//   physics_ms, animation_ms, gui_ms   parts of logic_ms, from the engine's own frame timings
//               (averaged over about half a second, so they trail the others slightly); gui_ms is
//               the immediate-mode GUI pass, building and drawing (no tool window is open)
// The wall time per iteration is the whole frame (render + logic).
// Heap allocations per frame are counted at malloc on the frame's thread (goal 0); with GL the
// driver's allocations on that thread count too (Mesa's llvmpipe makes several hundred a frame
// inside our draw calls), its own worker threads' do not. The null renderer's figure is ours.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameSetup.h"
#include "bench/support/AllocationCount.h"
#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/RenderSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float FRAME = 1.0f / 60.0f;

void BM_PlaygroundFrame(benchmark::State& state) {
    const bool gl = state.range(0) != 0;
    // The offscreen video driver needs no display; a display would not change what is drawn.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::ApplicationSettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.headless = !gl;
    settings.hidden = true;
    settings.vsync = false;
    settings.highDpi = false;
    settings.resizable = false;
    auto app = std::make_unique<engine::Application>(settings);
    std::string error;
    if (!app->Initialize(error) || !PrepareGame(app->GetWorld(), error) ||
        !app->GetWorld().Scenes().LoadSceneNow("Playground")) {
        state.SkipWithError(("cannot open the Playground: " + error).c_str());
        return;
    }
    engine::World& world = app->GetWorld();
    engine::RenderSystem& render = app->Renderer();
    engine::InputSystem* input = world.GetSystem<engine::InputSystem>();
    if (!input) {
        state.SkipWithError("no input system");
        return;
    }
    engine::ScriptedInputSource& script = input->AddSource<engine::ScriptedInputSource>();
    // Settle on the ground, then start the circle.
    for (int i = 0; i < 60; ++i)
        world.Step(FRAME);
    script.SetKey(engine::KeyCode::W, true);
    script.SetAxis("Mouse X", 0.4f);
    for (int i = 0; i < 60; ++i)
        world.Step(FRAME);
    render.Backend().Finish();

    double renderSeconds = 0.0, logicSeconds = 0.0, physicsMs = 0.0, animationMs = 0.0, guiMs = 0.0;
    tarnwick::bench::SteadyAllocations allocations;
    for (auto _ : state) {
        allocations.Begin();
        const Clock::time_point start = Clock::now();
        world.Step(FRAME);
        const Clock::time_point stepped = Clock::now();
        render.Backend().Finish();
        const Clock::time_point finished = Clock::now();
        allocations.End();
        const double step = std::chrono::duration<double>(stepped - start).count();
        const double draw =
            render.LastRenderSeconds() + std::chrono::duration<double>(finished - stepped).count();
        renderSeconds += draw;
        logicSeconds += step - render.LastRenderSeconds();
        physicsMs += app->Timings().physics;
        animationMs += app->Timings().animation;
        guiMs += app->Timings().gui;
    }
    const auto perFrame = benchmark::Counter::kAvgIterations;
    state.counters["render_ms"] = benchmark::Counter(renderSeconds * 1e3, perFrame);
    state.counters["logic_ms"] = benchmark::Counter(logicSeconds * 1e3, perFrame);
    state.counters["physics_ms"] = benchmark::Counter(physicsMs, perFrame);
    state.counters["animation_ms"] = benchmark::Counter(animationMs, perFrame);
    state.counters["gui_ms"] = benchmark::Counter(guiMs, perFrame);
    const engine::RenderStats& stats = render.Backend().LastStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.SetLabel(gl ? render.Backend().Name() : "null renderer");
    allocations.Report(state, gl ? "BM_PlaygroundFrame/gl (the GL driver's own included)"
                                 : "BM_PlaygroundFrame/null");
}
// 600 frames: ten seconds of play. One run each: the set-up (a window, the scene) is not timed.
BENCHMARK(BM_PlaygroundFrame)
    ->ArgName("gl")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(600)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
