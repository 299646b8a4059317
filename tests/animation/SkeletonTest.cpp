/*
 * Checks how a skeleton keeps track of its bones, first alone and then inside a running animator.
 * The first half binds, unbinds and clears bones on a separate Skeleton; the second destroys a
 * bone's object under an Animator and steps on.
 */
#include "engine/animation/Skeleton.h"

#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/World.h"
#include "tests/animation/TestRig.h"

using namespace engine;

namespace {

// Must match the skeleton's layout, where a bone's enum value is its bit position.
constexpr std::uint32_t Bit(HumanBodyBones b) {
    return 1u << static_cast<int>(b);
}

}  // namespace

// The mapped bits say which bones were given a transform; a destroyed one reads null from
// GetBone while its bit stays, and an animator then leaves that bone out and carries on.
TEST(SkeletonTest, MappedBonesFollowBindingAndDestroyedBonesReadNull) {
    World world;
    world.AddSystem<AnimationSystem>();
    SceneObject& body = rig::Build();
    Skeleton skeleton;
    EXPECT_EQ(skeleton.MappedBones(), 0u);
    EXPECT_EQ(skeleton.BindByName(body.GetTransform()), HUMAN_BONE_COUNT);
    // The low HUMAN_BONE_COUNT bits set: the rig has a transform for each bone.
    EXPECT_EQ(skeleton.MappedBones(), (1u << HUMAN_BONE_COUNT) - 1u);
    skeleton.SetBone(HumanBodyBones::Head, nullptr);
    EXPECT_EQ(skeleton.MappedBones() & Bit(HumanBodyBones::Head), 0u);
    skeleton.SetBone(HumanBodyBones::Head, body.GetTransform().FindDeep("Head"));
    EXPECT_NE(skeleton.MappedBones() & Bit(HumanBodyBones::Head), 0u);
    skeleton.Clear();
    EXPECT_EQ(skeleton.MappedBones(), 0u);
    EXPECT_EQ(skeleton.BoneCount(), 0);

    auto controller = std::make_shared<AnimatorController>("Nod");
    controller->AddLayer("Base").AddState("Turn", rig::HeadClip("Turn", 30.0f));
    Animator& animator = body.AddComponent<Animator>();
    animator.SetController(controller);
    world.Step(1.0f / 60.0f);
    EXPECT_NEAR(rig::HeadYaw(animator), 30.0f, 0.1f);
    Transform* leftHand = animator.GetBoneTransform(HumanBodyBones::LeftHand);
    ASSERT_NE(leftHand, nullptr);
    // The hand has no children in the rig, so exactly one bone goes with it.
    world.Destroy(&leftHand->GetSceneObject());
    EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::LeftHand), nullptr);
    EXPECT_NE(animator.GetSkeleton().MappedBones() & Bit(HumanBodyBones::LeftHand), 0u);
    for (int i = 0; i < 3; ++i)
        world.Step(1.0f / 60.0f);
    // The head still follows its clip, so the lost hand did not stop the evaluation.
    EXPECT_NEAR(rig::HeadYaw(animator), 30.0f, 0.1f);
    // The count leaves out the destroyed bone, although its mapped bit is still set.
    EXPECT_EQ(animator.GetSkeleton().BoneCount(), HUMAN_BONE_COUNT - 1);
}
