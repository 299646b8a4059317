// Cost of the vehicles per physics step, simulation included: 20 motorbikes riding on flat ground
// (BikeController, BikeSkid, BikeAudio on the silent audio backend) and 20 helicopters
// hovering (HeliMovement), each world on its own; then one bike sliding on its rear brake for a
// long run, with its skid decals made, fading and removed (their count is bounded by their 3 s
// lifetime). Counts heap allocations per steady frame: apart from the decal copies (one
// Instantiate per mark, about 35 allocations each) there should be none. What still differs from
// a real ride: the bikes ride straight on flat ground at a fixed throttle, and the sliding bike
// is held upright and at speed by hand every step.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/support/AllocationCount.h"
#include "content/audio/SoundBank.h"
#include "content/vehicles/VehicleTemplates.h"
#include "engine/app/EngineSetup.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scenefile/Template.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/vehicles/BikeController.h"
#include "game/vehicles/BikeSkid.h"
#include "game/vehicles/HeliMovement.h"
#include "game/vehicles/Pad.h"
#include "game/vehicles/SkidMarksDestr.h"
#include "game/vehicles/controlHub.h"

namespace {

using engine::Vector3;

constexpr int VEHICLES = 20;
constexpr float STEP = 0.02f;  // one physics step per frame

engine::TypeRegistry& Registry() {
    static engine::TypeRegistry& registry = []() -> engine::TypeRegistry& {
        engine::TypeRegistry& r = engine::TypeRegistry::Global();
        engine::RegisterEngineTypes(r);
        RegisterGameTypes(r);
        tarnwick::content::SoundBank::Build().RegisterAssets(r);
        VehicleTemplates::Register(r);
        return r;
    }();
    return registry;
}

engine::SceneObject* Spawn(const char* name, const Vector3& at) {
    const engine::AssetValue* asset = Registry().FindGlobalAsset(name);
    return std::static_pointer_cast<engine::Template>(asset->asset)
        ->Instantiate(at, engine::Quaternion::identity);
}

// 600 m across: a box thousands of metres wide makes Bullet's box-box contacts with the bike's
// hull unreliable (the bike is thrown over within a few steps).
void Ground() {
    auto& g = engine::SceneObject::Create("Ground");
    g.GetTransform().SetPosition({0, -0.5f, 0});
    g.AddComponent<engine::BoxCollider>().SetSize({600, 1, 600});
}

// Frames after warm-up; allocations per frame are reported as a counter.
template <class Setup>
void RunFrames(benchmark::State& state, const char* name, Setup setup, int warmup) {
    engine::World world;
    // The silent backend: the record-only one keeps a log of every sound, which grows.
    engine::AddEngineSystems(world, engine::AudioOutput::Silent);
    Ground();
    setup();
    world.WarmUp();
    for (int i = 0; i < warmup; ++i)
        world.Step(STEP);
    tarnwick::bench::SteadyAllocations allocations;
    for (auto _ : state) {
        allocations.Begin();
        world.Step(STEP);
        allocations.End();
    }
    allocations.Report(state, name);
    state.counters["vehicles"] = VEHICLES;
}

void BM_BikesRiding(benchmark::State& state) {
    RunFrames(
        state, "BM_BikesRiding",
        [] {
            auto& hub = engine::SceneObject::Create("gameScenario").AddComponent<controlHub>();
            hub.Vertical = 0.6f;
            for (int i = 0; i < VEHICLES; ++i)
                Spawn("Motorbike", {static_cast<float>(i) * 6.0f, 0.52f, 0.0f});
        },
        100);
}
BENCHMARK(BM_BikesRiding)->Unit(benchmark::kMicrosecond)->Iterations(1000);

void BM_HelicoptersHovering(benchmark::State& state) {
    RunFrames(
        state, "BM_HelicoptersHovering",
        [] {
            for (int i = 0; i < VEHICLES; ++i) {
                engine::SceneObject* heli =
                    Spawn("Helicopter", {static_cast<float>(i) * 8.0f, 5.0f, 0.0f});
                auto* flight = heli->GetComponent<HeliMovement>();
                auto& left = engine::SceneObject::Create("Left").AddComponent<Pad>();
                auto& right = engine::SceneObject::Create("Right").AddComponent<Pad>();
                left.X = 0.2f;
                right.X = 0.3f;
                flight->leftPad.Reset(&left);
                flight->rightPad.Reset(&right);
                heli->GetComponent<engine::RigidBody>()->SetUseGravity(false);
            }
        },
        100);
}
BENCHMARK(BM_HelicoptersHovering)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// One bike held sliding at 40 km/h on its rear brake: a mark every step, each living 3 s.
void BM_SkidMarksSteadyState(benchmark::State& state) {
    engine::World world;
    engine::AddEngineSystems(world, engine::AudioOutput::Record);
    Ground();
    auto& hub = engine::SceneObject::Create("gameScenario").AddComponent<controlHub>();
    BikeController& bike = *Spawn("Motorbike", {0, 0.52f, 0})->GetComponent<BikeController>();
    auto& skid = *bike.GetSceneObject().GetComponent<BikeSkid>();
    world.WarmUp();
    for (int i = 0; i < 60; ++i)
        world.Step(STEP);
    hub.rearBrakeOn = true;
    // Held upright, straight and at speed: a sliding rear would otherwise swing round and crash.
    auto hold = [&] {
        Vector3 v = bike.m_body->Velocity();
        v.x = 0.0f;
        v.z = 11.0f;
        bike.m_body->SetVelocity(v);
        bike.m_body->SetAngularVelocity(Vector3::zero);
        bike.m_body->SetRotation(engine::Quaternion::identity);
    };
    // Past one lifetime: decals are being removed as fast as they come.
    for (int i = 0; i < 200; ++i) {
        hold();
        world.Step(STEP);
    }
    std::vector<SkidMarksDestr*> marks;
    tarnwick::bench::SteadyAllocations allocations;
    long frames = 0, most = 0;
    const int madeBefore = skid.MarksMade();
    for (auto _ : state) {
        hold();
        allocations.Begin();
        world.Step(STEP);
        allocations.End();
        ++frames;
        state.PauseTiming();
        marks.clear();
        world.FindObjectsOfType(marks);
        most = std::max<long>(most, static_cast<long>(marks.size()));
        state.ResumeTiming();
    }
    const double made = skid.MarksMade() - madeBefore;
    // Each new mark is an Instantiate of the decal template: allowed, and counted per mark.
    allocations.Report(state, "BM_SkidMarksSteadyState", "allowed, a decal copy a mark");
    state.counters["marks/frame"] = benchmark::Counter(made / static_cast<double>(frames));
    state.counters["allocs/mark"] =
        benchmark::Counter(made > 0 ? static_cast<double>(allocations.Total()) / made : 0.0);
    state.counters["live marks (max)"] = static_cast<double>(most);
}
BENCHMARK(BM_SkidMarksSteadyState)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
