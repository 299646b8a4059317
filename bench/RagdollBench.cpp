// Cost of the body per frame, logic and physics together: 8 template humanoids thrown into the
// ragdoll in turn (each falls from standing, settles, gets up and blends back, then is thrown
// again), and 50 more standing animated, all on flat ground at 60 frames a second with 50 physics
// steps. The measured frames include ragdoll entries, rests, get-ups and blends; the allocation
// count covers them all after one full warm-up cycle. Goal: at most 2 ms per frame, no heap
// allocation per steady frame. Rendering and audio are not part of it (headless world).
//
// Second argument 1: the same run with every collider's trigger group cleared, so that the bones
// riding the animation as triggers pair with their own capsule and with each other again (how it
// was before the groups): the saving, measured in the same process under the same load.
// cpu_ms_per_frame is the thread's CPU time, steadier than the wall clock on a loaded machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "bench/support/AllocationCount.h"
#include "content/humanoid/HumanoidController.h"
#include "content/humanoid/HumanoidTemplate.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/body/AdaptiveRagdollSystem.h"
#include "game/character/StandaloneController.h"

namespace {

using Tarnwick::Runtime::AdaptiveRagdollSystem;
using State = AdaptiveRagdollSystem::RagdollState;

constexpr int RAGDOLLS = 8;
constexpr int ANIMATED = 50;
constexpr float FRAME = 1.0f / 60.0f;
constexpr int CYCLE_FRAMES = 360;  // a throw every 6 s per ragdoll: fall, rest, get-up, stand

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Arguments: how many of the 8 are thrown (0: all 58 stand animated, for the baseline); 1 to clear
// the trigger groups (see the header).
void BM_RagdollsAndAnimatedCharacters(benchmark::State& state) {
    const int thrown = static_cast<int>(state.range(0));
    const bool ungrouped = state.range(1) != 0;
    engine::World world;
    auto& input = world.AddSystem<engine::InputSystem>();
    input.AddSource<engine::ScriptedInputSource>();
    world.AddSystem<engine::PhysicsSystem>();
    world.AddSystem<engine::AnimationSystem>();
    engine::Scene& scene = world.Scenes().ActiveScene();
    engine::SceneObject& ground = scene.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({400, 1, 400});
    scene.CreateObject("Input").AddComponent<Tarnwick::Runtime::StandaloneController>();

    content::HumanoidOptions options;
    options.visuals = false;
    options.controller = content::HumanoidController::Build();
    std::vector<AdaptiveRagdollSystem*> ragdolls;
    for (int i = 0; i < RAGDOLLS + ANIMATED; ++i) {
        options.name = i < RAGDOLLS ? "Ragdoll" : "Walker";
        options.position = {-40.0f + 4.0f * (i % 20), 0.0f, -20.0f + 4.0f * (i / 20)};
        engine::SceneObject& h = content::HumanoidTemplate::Build(options, &scene);
        if (i < RAGDOLLS)
            ragdolls.push_back(h.GetComponent<AdaptiveRagdollSystem>());
    }
    if (ungrouped) {
        std::vector<engine::Collider*> colliders;
        world.FindObjectsOfType<engine::Collider>(colliders);
        for (engine::Collider* c : colliders)
            c->SetTriggerGroup(0);
    }
    long frame = 0;
    // Ragdoll i is thrown at frame i * CYCLE_FRAMES / RAGDOLLS of every cycle.
    auto step = [&] {
        for (int i = 0; i < thrown; ++i) {
            if ((frame + i * (CYCLE_FRAMES / RAGDOLLS)) % CYCLE_FRAMES == 0 &&
                ragdolls[i]->GetRagdollState() == State::Animated) {
                ragdolls[i]->IsRagdolled(true);
                ragdolls[i]->IsRagdolled(false);
            }
        }
        world.Step(FRAME);
        ++frame;
    };
    world.WarmUp();
    // Warm-up: two full cycles, so that every ragdoll has been thrown and got up twice.
    for (int i = 0; i < 2 * CYCLE_FRAMES; ++i)
        step();

    int entries = 0, getUps = 0;
    std::vector<State> before(RAGDOLLS);
    double seconds = 0.0, worst = 0.0, cpuSeconds = 0.0;
    long frames = 0;
    tarnwick::bench::SteadyAllocations allocations;
    for (auto _ : state) {
        for (int i = 0; i < RAGDOLLS; ++i)
            before[i] = ragdolls[i]->GetRagdollState();
        allocations.Begin();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadSeconds();
        step();
        cpuSeconds += ThreadSeconds() - cpuStart;
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations.End();
        seconds += s;
        worst = s > worst ? s : worst;
        ++frames;
        for (int i = 0; i < RAGDOLLS; ++i) {
            const State now = ragdolls[i]->GetRagdollState();
            entries += before[i] == State::Animated && now == State::WaitStablePosition;
            getUps += before[i] == State::WaitStablePosition && now == State::BlendToAnim;
        }
    }
    state.counters["ms_per_frame"] = seconds / static_cast<double>(frames) * 1e3;
    state.counters["cpu_ms_per_frame"] = cpuSeconds / static_cast<double>(frames) * 1e3;
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["allocations"] = static_cast<double>(allocations.Total());
    allocations.Report(state, thrown > 0 ? "BM_RagdollsAndAnimatedCharacters/8"
                                         : "BM_RagdollsAndAnimatedCharacters/0");
    state.counters["entries"] = entries;
    state.counters["get_ups"] = getUps;
}
BENCHMARK(BM_RagdollsAndAnimatedCharacters)
    ->Args({RAGDOLLS, 0})
    ->Args({0, 0})
    ->Args({RAGDOLLS, 1})
    ->Iterations(CYCLE_FRAMES)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
