// Cost of the frame loop per component, and a check that steady frames allocate nothing.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCount.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {

// Measures what World::Step costs when it drives components whose OnFrame does nothing, leaving
// the loop's own overhead. Both benchmarks fill a fresh world, call WarmUp and run ten unmeasured
// steps before the counting starts. Each measured step then sits between Begin and End of one
// SteadyAllocations, which Report receives after the loop.
class EmptyFrame final : public engine::Component {
public:
    void OnFrame() override {}
};

void BM_FrameLoopEmptyOnFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    for (int i = 0; i < count; ++i)
        engine::SceneObject::Create("Object").AddComponent<EmptyFrame>();
    world.WarmUp();
    for (int i = 0; i < 10; ++i)  // warm-up: starts, list rebuilds
        world.Step(1.0f / 60.0f);

    tarnwick::bench::SteadyAllocations allocations;
    long frames = 0;
    for (auto _ : state) {
        // Begin and End run inside the timed loop, so their own cost is part of the reported time.
        allocations.Begin();
        world.Step(1.0f / 60.0f);
        allocations.End();
        ++frames;
    }
    // kIsRate divides component-steps by elapsed time and kInvert flips the result into seconds
    // per component: 10000 components over 100 frames in 0.01 s give 1e-8, or 10 ns.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(frames),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    allocations.Report(state, "BM_FrameLoopEmptyOnFrame");
}
BENCHMARK(BM_FrameLoopEmptyOnFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 1 000 steady frames with 10 000 components: the allocation count must be zero.
void BM_SteadyThousandFramesAllocations(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 10000; ++i)
        engine::SceneObject::Create("Object").AddComponent<EmptyFrame>();
    world.WarmUp();
    for (int i = 0; i < 10; ++i)
        world.Step(1.0f / 60.0f);
    tarnwick::bench::SteadyAllocations allocations;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            allocations.Begin();
            world.Step(1.0f / 60.0f);
            allocations.End();
        }
    }
    state.counters["allocations"] = static_cast<double>(allocations.Total());
    allocations.Report(state, "BM_SteadyThousandFramesAllocations");
}
// One iteration already holds 1000 steps, so a reported 5 ms means 5 us per frame.
BENCHMARK(BM_SteadyThousandFramesAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
