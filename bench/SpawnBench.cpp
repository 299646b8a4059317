// Cost of spawning and destroying while a world holds many components: 1 000 spawns plus 1 000
// destroys per second at 60 frames per second (about 17 of each per frame, about 1 000 spawned
// objects alive), with 1 000, 10 000 and 30 000 long-lived components on as many objects. The
// per-frame cost must stay flat in the number of components: a destroy takes its object out of its
// slots, it does not sweep the component lists, and a spawn appends to the hook lists instead of
// rebuilding them.
//
// What differs from a game frame: the long-lived components have no hooks and the spawned ones
// empty ones (no physics, no rendering), so the figure is the bookkeeping plus the ~1 000 spawned
// objects' empty hooks.
#include <benchmark/benchmark.h>

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {

// The long-lived components: no per-frame hook, so that what grows with their number is only
// the bookkeeping a spawn or destroy might sweep.
class Resident final : public engine::Component {};

// What is spawned: a per-frame and a physics-step hook, as a coin or a skid mark has.
class Ticker final : public engine::Component {
public:
    void OnFrame() override { ++ticks; }
    void OnPhysicsStep() override {}
    int ticks = 0;
};

constexpr float FRAME = 1.0f / 60.0f;
constexpr int SPAWNS_PER_SECOND = 1000;

void BM_SpawnAndDestroyPerFrame(benchmark::State& state) {
    const int resident = static_cast<int>(state.range(0));
    engine::World world;
    for (int i = 0; i < resident; ++i)
        engine::SceneObject::Create("Resident").AddComponent<Resident>();
    // A second of churn as warm-up, so that the lists have their steady length and capacity.
    std::deque<engine::Ref<engine::SceneObject>> live;
    double owed = 0.0;
    auto frame = [&] {
        owed += SPAWNS_PER_SECOND * static_cast<double>(FRAME);
        for (; owed >= 1.0; owed -= 1.0) {
            engine::SceneObject& spawned = engine::SceneObject::Create("Coin");
            spawned.AddComponent<Ticker>();
            live.emplace_back(&spawned);
            // Each spawned object lives about a second: as many destroys as spawns.
            if (live.size() > SPAWNS_PER_SECOND) {
                world.Destroy(live.front().Get());
                live.pop_front();
            }
        }
        world.Step(FRAME);
    };
    for (int i = 0; i < 120; ++i)
        frame();
    for (auto _ : state)
        frame();
    state.counters["components"] = static_cast<double>(resident);
    state.SetLabel("1000 spawns + 1000 destroys per second, 60 frames per second");
}
BENCHMARK(BM_SpawnAndDestroyPerFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
