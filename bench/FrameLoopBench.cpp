// Cost of the frame loop per component, and a check that steady frames allocate nothing.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCount.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {

using tarnwick::bench::AllocationCount;

class EmptyFrame final : public engine::Component {
public:
    void OnFrame() override {}
};

void BM_FrameLoopEmptyOnFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    for (int i = 0; i < count; ++i)
        engine::SceneObject::Create("Object").AddComponent<EmptyFrame>();
    for (int i = 0; i < 10; ++i)  // warm-up: starts, list rebuilds
        world.Step(1.0f / 60.0f);

    long before = AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        ++frames;
    }
    long allocated = AllocationCount() - before;
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(frames),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_frame"] =
        frames > 0 ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_FrameLoopEmptyOnFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 1 000 steady frames with 10 000 components: the allocation count must be zero.
void BM_SteadyThousandFramesAllocations(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 10000; ++i)
        engine::SceneObject::Create("Object").AddComponent<EmptyFrame>();
    for (int i = 0; i < 10; ++i)
        world.Step(1.0f / 60.0f);
    long allocated = 0;
    for (auto _ : state) {
        long before = AllocationCount();
        for (int i = 0; i < 1000; ++i)
            world.Step(1.0f / 60.0f);
        allocated += AllocationCount() - before;
    }
    state.counters["allocations"] = static_cast<double>(allocated);
}
BENCHMARK(BM_SteadyThousandFramesAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
