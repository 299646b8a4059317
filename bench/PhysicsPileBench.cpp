// Bodies piled at one point: N spheres spawned on one spot over a ground box, all overlapping
// (N = 3 000 are 4.5 million pairs). Reports the time of the first step (the bodies enter the
// world and the broadphase pairs them) and of each later step. The pair budget keeps both bounded:
// past 65 536 pairs between bodies new ones are refused, so the cost grows with N (the broadphase
// still visits every overlap of a moving body) but not with the N^2 / 2 pairs. No peer: plain
// Bullet stores every pair (at 3 600 bodies it took 47 s and 4 GB in the game), which is what
// this guards against. Measured (release, loaded machine): N = 300 (44 850 pairs, under the
// budget) 265 ms first step, 24 ms a step; N = 1 000: 284 / 120 ms; N = 3 000: 660 / 149 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/DebugLog.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float STEP = 0.02f;

void BM_PileAtOnePoint(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double firstStep = 0.0;
    double laterSteps = 0.0;
    int later = 0;
    for (auto _ : state) {
        engine::LogCapture quiet;  // the budget's warning
        engine::World world;
        world.AddSystem<engine::PhysicsSystem>();
        auto& ground = engine::SceneObject::Create("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().SetSize({4000, 1, 4000});
        for (int i = 0; i < count; ++i) {
            auto& o = engine::SceneObject::Create("Pile" + std::to_string(i));
            o.GetTransform().SetPosition({0, 0.5f, 0});
            o.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
            o.AddComponent<engine::RigidBody>();
        }
        auto start = Clock::now();
        world.Step(STEP);
        firstStep += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        for (int i = 0; i < 10; ++i)
            world.Step(STEP);
        laterSteps += std::chrono::duration<double>(Clock::now() - start).count();
        later += 10;
    }
    state.counters["first_step_ms"] = 1000.0 * firstStep / static_cast<double>(state.iterations());
    state.counters["step_ms"] = 1000.0 * laterSteps / later;
}
BENCHMARK(BM_PileAtOnePoint)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
