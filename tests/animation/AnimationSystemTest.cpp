/*
 * Checks how animators join and leave the system, and that a running scene settles into frames
 * without heap allocations. The second test builds three bodies on one shared controller and lets
 * Driver change their parameters and IK goals all the time. Blending, transitions and IK are thus
 * all at work while allocations are counted.
 */
#include "engine/animation/AnimationSystem.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "tests/animation/TestRig.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {

class Driver : public Component {
public:
    int frame = 0;
    // Hashed once here, so OnFrame sets parameters by number and builds no strings in the counted
    // frames.
    int speedHash = Animator::StringToHash("Speed");
    int groundedHash = Animator::StringToHash("IsGrounded");
    void OnFrame() override {
        auto* a = GetSceneObject().GetComponent<Animator>();
        ++frame;
        // The target flips every 30 frames, 0 for frames 1 to 29 and 1 for 30 to 59, and the
        // damping keeps the blend moving between the two clips.
        a->SetFloat(speedHash, (frame / 30) % 2 ? 1.0f : 0.0f, 0.1f, 1.0f / 60.0f);
        // True up to frame 44, false from 45 to 89, then true again, which drives the Move and Air
        // transitions in turn.
        a->SetBool(groundedHash, (frame / 45) % 2 == 0);
    }
    void OnIKPass(int) override {
        auto* a = GetSceneObject().GetComponent<Animator>();
        a->SetIKPosition(AvatarIKGoal::RightFoot, GetTransform().Position());
        a->SetIKPositionWeight(AvatarIKGoal::RightFoot, 1.0f);
        a->SetLookAtPosition(GetTransform().Position() + Vector3(1, 2, 3));
        a->SetLookAtWeight(1.0f, 0.5f, 1.0f, 0.0f, 0.5f);
    }
};

}  // namespace

TEST(AnimationSystemTest, AnimatorsEnabledBeforeTheSystemJoinIt) {
    World world;
    SceneObject& body = rig::Build();
    body.AddComponent<Animator>();
    // Added after the animator on purpose: the system has to pick up those that are already
    // enabled.
    auto& system = world.AddSystem<AnimationSystem>();
    EXPECT_EQ(system.AnimatorCount(), 1);
    body.GetComponent<Animator>()->SetEnabled(false);
    EXPECT_EQ(system.AnimatorCount(), 0);
    body.GetComponent<Animator>()->SetEnabled(true);
    EXPECT_EQ(system.AnimatorCount(), 1);
    Destroy(&body);
    EXPECT_EQ(system.AnimatorCount(), 0);
}

TEST(AnimationSystemTest, SteadyFramesAllocateNothing) {
    World world;
    world.AddSystem<AnimationSystem>();
    auto controller = std::make_shared<AnimatorController>("Steady");
    controller->AddFloat("Speed");
    controller->AddBool("IsGrounded", true);
    auto& base = controller->AddLayer("Base");
    // Asks for the IK pass, so that the goals set in Driver::OnIKPass are part of the measured
    // work.
    base.iKPass = true;
    auto& move = base.AddState("Move");
    move.tree.SetParameters("Speed");
    move.tree.AddChild(rig::Clip("Idle", 2.0f, true, 0.0f), 0.0f);
    move.tree.AddChild(rig::Clip("Walk", 1.1f, true, 1.5f), 1.0f);
    base.AddState("Air", rig::Clip("Air", 0.8f, false, 0.0f, 40.0f));
    controller->AddTransition(0, "Move", "Air", 0.1f)
        ->conditions.push_back(
            AnimatorController::Condition(AnimatorConditionMode::IfNot, "IsGrounded"));
    controller->AddTransition(0, "Air", "Move", 0.2f)
        ->conditions.push_back(
            AnimatorController::Condition(AnimatorConditionMode::If, "IsGrounded"));
    for (int i = 0; i < 3; ++i) {
        SceneObject& body = rig::Build();
        body.GetTransform().SetPosition({2.0f * i, 0, 0});
        body.AddComponent<Animator>().SetController(controller);
        body.AddComponent<Driver>();
    }
    // Warm-up: 120 frames include a take-off at 45 and a landing at 90, so buffers that grow on
    // first use have grown before counting starts.
    for (int i = 0; i < 120; ++i)
        world.Step(1.0f / 60.0f);
    tarnwick::test::StartCountingAllocations();
    // Speed repeats every 60 frames and grounding every 90, so 240 frames hold more than one full
    // 180-frame cycle of both.
    for (int i = 0; i < 240; ++i)
        world.Step(1.0f / 60.0f);
    EXPECT_EQ(tarnwick::test::StopCountingAllocations(), 0u);
}
