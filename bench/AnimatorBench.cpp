// Cost of animating one humanoid per frame: state machine, blend tree sampling of the locomotion
// blend, pose written to the bones, an IK pass with both foot goals and a look-at; and a check
// that steady frames allocate nothing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/AllocationCount.h"
#include "content/humanoid/HumanoidController.h"
#include "content/humanoid/HumanoidTemplate.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace {

using namespace engine;

constexpr float DT = 1.0f / 60.0f;

// Feeds the parameters a character controller would and plants both feet in the IK pass.
class Driver final : public Component {
public:
    int frame = 0;
    int speed = Animator::StringToHash("Speed");
    int direction = Animator::StringToHash("Direction");
    int grounded = Animator::StringToHash("IsGrounded");
    bool ik = true;
    void OnFrame() override {
        auto* a = GetSceneObject().GetComponent<Animator>();
        ++frame;
        a->SetFloat(speed, (frame / 90) % 2 ? 1.0f : 0.4f, 0.1f, DT);
        a->SetFloat(direction, (frame / 130) % 2 ? 0.5f : -0.3f, 0.1f, DT);
        a->SetBool(grounded, true);
    }
    void OnAfterAnimation() override {}  // takes the root motion, like the controller does
    void OnIKPass(int) override {
        if (!ik)
            return;
        auto* a = GetSceneObject().GetComponent<Animator>();
        for (auto [goal, bone] : {std::pair{AvatarIKGoal::LeftFoot, HumanBodyBones::LeftFoot},
                                  std::pair{AvatarIKGoal::RightFoot, HumanBodyBones::RightFoot}}) {
            a->SetIKPosition(goal, a->GetBoneTransform(bone)->Position() - Vector3(0, 0.02f, 0));
            a->SetIKPositionWeight(goal, 1.0f);
        }
        a->SetLookAtPosition(GetTransform().Position() + Vector3(2, 1.6f, 4));
        a->SetLookAtWeight(1.0f, 0.3f, 1.0f, 0.0f, 0.5f);
    }
};

void AnimateHumanoids(benchmark::State& state, bool ik) {
    const int count = static_cast<int>(state.range(0));
    World world;
    world.AddSystem<AnimationSystem>();
    content::HumanoidOptions options;
    options.physics = false;
    options.visuals = false;
    options.controller = content::HumanoidController::Build();
    for (int i = 0; i < count; ++i) {
        options.position = Vector3(2.0f * static_cast<float>(i), 0.0f, 0.0f);
        SceneObject& body = content::HumanoidTemplate::Build(options);
        body.AddComponent<Driver>().ik = ik;
    }
    world.WarmUp();
    for (int i = 0; i < 120; ++i)  // warm-up: starts, first transitions
        world.Step(DT);

    tarnwick::bench::SteadyAllocations allocations;
    long frames = 0;
    for (auto _ : state) {
        allocations.Begin();
        world.Step(DT);
        allocations.End();
        ++frames;
    }
    // Shown as a time: seconds of frame per animated character.
    state.counters["per_character"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(frames),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    allocations.Report(state,
                       (std::string(ik ? "BM_AnimatorHumanoid/" : "BM_AnimatorHumanoidNoIK/") +
                        std::to_string(count))
                           .c_str());
}

void BM_AnimatorHumanoid(benchmark::State& state) {
    AnimateHumanoids(state, true);
}
void BM_AnimatorHumanoidNoIK(benchmark::State& state) {
    AnimateHumanoids(state, false);
}
BENCHMARK(BM_AnimatorHumanoid)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimatorHumanoidNoIK)->Arg(20)->Unit(benchmark::kMicrosecond);

// Load-time cost of baking the humanoid's clips and controller: paid once when every humanoid
// shares the registered controller, and again for each one built with a controller of its own.
void BM_HumanoidControllerBuild(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(content::HumanoidController::Build());
}
BENCHMARK(BM_HumanoidControllerBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
