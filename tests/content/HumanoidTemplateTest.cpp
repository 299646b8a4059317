/*
 * Checks the finished character from the outside: its objects and names, its visuals, how it moves
 * when only animator parameters are set, and whether its feet follow an IK goal. Each test fills
 * in the options, builds a character and, where motion matters, steps the world. The tests that
 * step switch physics off, so root motion from the animation is what carries the character. One
 * test also counts memory allocations, which works only after a number of warm-up frames.
 */
#include "content/humanoid/HumanoidTemplate.h"

#include <gtest/gtest.h>

#include "content/humanoid/HumanoidSkeleton.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;
using content::HumanoidOptions;
using content::HumanoidTemplate;

namespace {

constexpr float DT = 1.0f / 60.0f;

struct HumanoidTemplateTest : ::testing::Test {
    World world;
    AnimationSystem& system = world.AddSystem<AnimationSystem>();
};

// Plants the left foot 1 cm below where the animation put it.
class FootPlanter : public Component {
public:
    // The goal set in the latest IK pass, kept so that a test can compare the foot with it after
    // the step.
    Vector3 goal;
    void OnIKPass(int) override {
        auto* a = GetSceneObject().GetComponent<Animator>();
        // Worked out anew in each pass from the animated foot, so the 1 cm does not add up from
        // frame to frame.
        goal = a->GetBoneTransform(HumanBodyBones::LeftFoot)->Position() - Vector3(0, 0.01f, 0);
        a->SetIKPosition(AvatarIKGoal::LeftFoot, goal);
        a->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 1.0f);
    }
};

// Height of whichever ankle is lower, that is, of the foot carrying the body at that moment.
float LowestAnkle(Animator& a) {
    return std::min(a.GetBoneTransform(HumanBodyBones::LeftFoot)->Position().y,
                    a.GetBoneTransform(HumanBodyBones::RightFoot)->Position().y);
}

}  // namespace

TEST_F(HumanoidTemplateTest, BuildsATallSkeletonOfOrdinaryTransformsWithAMannequinLook) {
    HumanoidOptions options;
    options.position = {3, 0, -2};
    SceneObject& player = HumanoidTemplate::Build(options);
    EXPECT_EQ(player.Name(), "Player");
    EXPECT_TRUE(player.CompareTag("Player"));
    EXPECT_EQ(player.Layer(), 21);
    Animator* a = player.GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetSkeleton().BoneCount(), HUMAN_BONE_COUNT);
    for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
        Transform* bone = a->GetBoneTransform(static_cast<HumanBodyBones>(b));
        ASSERT_NE(bone, nullptr);
        EXPECT_TRUE(bone->IsChildOf(player.GetTransform()));
        EXPECT_EQ(bone->GetSceneObject().Name(), HumanBoneName(static_cast<HumanBodyBones>(b)));
    }
    // Reachable by object path, as scenarios probe them.
    EXPECT_EQ(world.Find("Player/Hips/Spine/Chest/Neck/Head"),
              &a->GetBoneTransform(HumanBodyBones::Head)->GetSceneObject());
    // 1.8 m tall: the top of the head's sphere.
    const float headTop = a->GetBoneTransform(HumanBodyBones::Head)->Position().y + 0.10f + 0.10f;
    // The sum is the head bone's height, 0.10 up to the sphere's centre and 0.10 for its radius,
    // so the bone itself has to sit at about 1.6 m.
    EXPECT_NEAR(headTop, 1.8f, 0.01f);
    // A visual on every bone.
    for (int b = 0; b < HUMAN_BONE_COUNT; ++b) {
        auto& bone = a->GetBoneTransform(static_cast<HumanBodyBones>(b))->GetSceneObject();
        Transform* visual = bone.GetTransform().Find(bone.Name() + "_Visual");
        ASSERT_NE(visual, nullptr) << bone.Name();
        auto* renderer = visual->GetSceneObject().GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(renderer->mesh);
    }
}

TEST_F(HumanoidTemplateTest, VisualHookSeesEveryPrimitive) {
    HumanoidOptions options;
    options.visuals = false;
    options.physics = false;
    int calls = 0;
    // Runs inside Build, so capturing the local counter by reference is fine. It must be called
    // even though the built-in visuals are off.
    options.addVisual = [&](SceneObject& bone, const content::BonePrimitive& p) {
        EXPECT_EQ(bone.Name(), HumanBoneName(p.bone));
        ++calls;
    };
    SceneObject& player = HumanoidTemplate::Build(options);
    EXPECT_EQ(calls, static_cast<int>(content::HumanoidLook::Primitives().size()));
    EXPECT_EQ(player.GetTransform().FindDeep("Head_Visual"), nullptr);
}

TEST_F(HumanoidTemplateTest, StandsAndWalksDrivenByParameters) {
    HumanoidOptions options;
    options.physics = false;
    SceneObject& player = HumanoidTemplate::Build(options);
    Animator& a = *player.GetComponent<Animator>();
    for (int i = 0; i < 60; ++i)
        world.Step(DT);
    // Standing: feet on the ground (ankles 0.1 m up), head near the top.
    EXPECT_NEAR(LowestAnkle(a), content::HumanoidSkeleton::ANKLE_HEIGHT, 0.01f);
    EXPECT_GT(a.GetBoneTransform(HumanBodyBones::Head)->Position().y, 1.55f);
    const int speed = Animator::StringToHash("Speed");
    const Vector3 start = player.GetTransform().Position();
    for (int i = 0; i < 180; ++i) {
        // Damped over 0.1 s, so each call covers only part of the way to 1.0 and the value has to
        // be set in every frame.
        a.SetFloat(speed, 1.0f, 0.1f, DT);
        world.Step(DT);
        // A stance foot stays on the ground while running... give the flight phase some room.
        EXPECT_LT(LowestAnkle(a), 0.25f);
        EXPECT_GT(LowestAnkle(a), 0.05f);
    }
    // Root motion moves the body forwards at about the run speed.
    const float moved = (player.GetTransform().Position() - start).z;
    // Between 7.0 and 9.6 m in three seconds. The room below the full run distance allows for
    // speeding up from a stand.
    EXPECT_GT(moved, 2.5f * 2.8f);
    EXPECT_LT(moved, 3.2f * 3.0f);
}

TEST_F(HumanoidTemplateTest, SteadyFramesAllocateNothing) {
    HumanoidOptions options;
    options.physics = false;
    SceneObject& player = HumanoidTemplate::Build(options);
    Animator& a = *player.GetComponent<Animator>();
    const int speed = Animator::StringToHash("Speed");
    const int direction = Animator::StringToHash("Direction");
    auto frame = [&](int i) {
        // Speed flips every 50 frames and direction every 70, so they change out of step and the
        // counted frames pass through many different blends.
        a.SetFloat(speed, (i / 50) % 2 ? 1.5f : 0.3f, 0.1f, DT);
        a.SetFloat(direction, (i / 70) % 2 ? -0.7f : 0.4f, 0.1f, DT);
        world.Step(DT);
    };
    // Warm-up: anything allocated on first use or while buffers grow has to happen before counting
    // starts.
    for (int i = 0; i < 120; ++i)
        frame(i);
    tarnwick::test::StartCountingAllocations();
    // Goes on from frame 120 so the pattern continues. Only frames may run until the count is
    // stopped, as any other allocation would be counted too.
    for (int i = 120; i < 360; ++i)
        frame(i);
    EXPECT_EQ(tarnwick::test::StopCountingAllocations(), 0u);
}

TEST_F(HumanoidTemplateTest, StandingFootReachesAGoalOneCentimetreBelow) {
    HumanoidOptions options;
    options.physics = false;
    options.visuals = false;
    SceneObject& player = HumanoidTemplate::Build(options);
    // Added to the character's own object, because the planter looks for the animator there.
    auto& planter = player.AddComponent<FootPlanter>();
    Animator& a = *player.GetComponent<Animator>();
    for (int i = 0; i < 100; ++i) {
        world.Step(DT);
        // The goal is 10 mm from the animated foot, so without working IK the 1 mm limit fails in
        // the first frame. The assert stops there instead of repeating the failure a hundred
        // times.
        ASSERT_LT(Vector3::Distance(a.GetBoneTransform(HumanBodyBones::LeftFoot)->Position(),
                                    planter.goal),
                  1e-3f)
            << "frame " << i;
    }
}
