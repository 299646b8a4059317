#include "content/humanoid/HumanoidClips.h"

#include <gtest/gtest.h>

#include "content/humanoid/HumanoidController.h"
#include "content/humanoid/HumanoidSkeleton.h"
#include "content/humanoid/HumanoidTemplate.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/World.h"

using namespace engine;
using content::HumanoidClips;

namespace {

constexpr float DT = 1.0f / 60.0f;

struct HumanoidClipsTest : ::testing::Test {
    World world;
    AnimationSystem& system = world.AddSystem<AnimationSystem>();
    HumanoidClips clips = HumanoidClips::Build();
    std::shared_ptr<AnimatorController> single = std::make_shared<AnimatorController>("One");
    SceneObject* player = nullptr;
    Animator* animator = nullptr;

    // A humanoid whose only state plays `clip`.
    void Play(const HumanoidClips::Clip& clip) {
        single->AddLayer("Base").AddState("Clip", clip);
        content::HumanoidOptions o;
        o.physics = false;
        o.visuals = false;
        o.controller = single;
        player = &content::HumanoidTemplate::Build(o);
        animator = player->GetComponent<Animator>();
        world.Step(DT);
    }
    Vector3 Bone(HumanBodyBones b) { return animator->GetBoneTransform(b)->Position(); }
};

}  // namespace

TEST_F(HumanoidClipsTest, WalkCycleMovesTheRootByTheClipSpeed) {
    Play(clips.walk);
    const Vector3 start = player->GetTransform().Position();
    const int frames = static_cast<int>(std::lround(clips.walk->Length() / DT));
    for (int i = 0; i < frames; ++i)
        world.Step(DT);
    const Vector3 moved = player->GetTransform().Position() - start;
    EXPECT_NEAR(moved.z, HumanoidClips::WALK_SPEED * frames * DT, 1e-3f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-6f);
}

TEST_F(HumanoidClipsTest, LocomotionClipsCarryTheirRootSpeeds) {
    struct Case {
        const HumanoidClips::Clip& clip;
        Vector3 velocity;
    };
    const Case cases[] = {
        {clips.idle, {0, 0, 0}},
        {clips.walk, {0, 0, HumanoidClips::WALK_SPEED}},
        {clips.run, {0, 0, HumanoidClips::RUN_SPEED}},
        {clips.sprint, {0, 0, HumanoidClips::SPRINT_SPEED}},
        {clips.walkBack, {0, 0, -HumanoidClips::BACK_WALK_SPEED}},
        {clips.runBack, {0, 0, -HumanoidClips::BACK_RUN_SPEED}},
        {clips.strafeRightWalk, {HumanoidClips::STRAFE_WALK_SPEED, 0, 0}},
        {clips.strafeLeftRun, {-HumanoidClips::STRAFE_RUN_SPEED, 0, 0}},
        {clips.crouchWalk, {0, 0, HumanoidClips::CROUCH_WALK_SPEED}},
        {clips.fromBelly, {0, 0, 0}},
        {clips.fromBack, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_LT(Vector3::Distance(c.clip->RootVelocity(), c.velocity), 1e-3f) << c.clip->Name();
        EXPECT_NEAR(c.clip->RootYawRate(), 0.0f, 0.01f) << c.clip->Name();
    }
}

TEST_F(HumanoidClipsTest, WalkingLooksLikeWalking) {
    Play(clips.walk);
    float minAnkle = 10, maxAnkle = -10, leftAhead = 0, rightAhead = 0, minKnee = 180;
    for (int i = 0; i < 66; ++i) {
        world.Step(DT);
        const Vector3 root = player->GetTransform().Position();
        const Vector3 l = Bone(HumanBodyBones::LeftFoot) - root;
        const Vector3 r = Bone(HumanBodyBones::RightFoot) - root;
        minAnkle = std::min({minAnkle, l.y, r.y});
        maxAnkle = std::max({maxAnkle, l.y, r.y});
        leftAhead = std::max(leftAhead, l.z - r.z);
        rightAhead = std::max(rightAhead, r.z - l.z);
        // Knees bend forwards only.
        for (auto [upper, lower] :
             {std::pair{HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg},
              std::pair{HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg}}) {
            const Vector3 thigh = Bone(lower) - Bone(upper);
            const Vector3 knee = animator->GetBoneTransform(lower)->Up() * -1.0f;
            const Vector3 side = player->GetTransform().Right();
            minKnee = std::min(minKnee, Vector3::SignedAngle(thigh, knee, side));
        }
        // Head up, hips above the knees.
        EXPECT_GT(Bone(HumanBodyBones::Head).y - root.y, 1.5f);
        EXPECT_GT(Bone(HumanBodyBones::Hips).y, Bone(HumanBodyBones::LeftLowerLeg).y);
    }
    // The lower foot stays near the ground, the swing foot lifts, both take turns in front.
    EXPECT_NEAR(minAnkle, content::HumanoidSkeleton::ANKLE_HEIGHT, 0.03f);
    EXPECT_GT(maxAnkle - minAnkle, 0.05f);
    EXPECT_GT(leftAhead, 0.4f);
    EXPECT_GT(rightAhead, 0.4f);
    EXPECT_GE(minKnee, -0.5f);
}

TEST_F(HumanoidClipsTest, GetUpsStartLyingAndEndStanding) {
    for (const auto* clip : {&clips.fromBelly, &clips.fromBack}) {
        const float startHips = (*clip)->SampleHipsPosition(0.0f).y;
        const float endHips = (*clip)->SampleHipsPosition((*clip)->Length()).y;
        EXPECT_LT(startHips, 0.2f) << (*clip)->Name();
        EXPECT_NEAR(endHips, clips.idle->SampleHipsPosition(0.0f).y, 0.01f) << (*clip)->Name();
        // Lying: the spine runs horizontally at the start, upright at the end.
        const Vector3 spineStart =
            (*clip)->SampleRotation(HumanBodyBones::Hips, 0.0f) * Vector3::up;
        const Vector3 spineEnd =
            (*clip)->SampleRotation(HumanBodyBones::Hips, (*clip)->Length()) * Vector3::up;
        EXPECT_LT(std::fabs(spineStart.y), 0.1f) << (*clip)->Name();
        EXPECT_GT(spineEnd.y, 0.99f) << (*clip)->Name();
    }
    // On the belly the face looks down, on the back up.
    EXPECT_LT((clips.fromBelly->SampleRotation(HumanBodyBones::Hips, 0) * Vector3::forward).y,
              -0.9f);
    EXPECT_GT((clips.fromBack->SampleRotation(HumanBodyBones::Hips, 0) * Vector3::forward).y, 0.9f);
}
