#pragma once
// A small humanoid built in code for the animation tests: legs, spine, head and arms with
// identity rest rotations, on a root object, plus a few clips.
#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"

namespace rig {

using engine::HumanBodyBones;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

inline engine::Transform& Bone(SceneObject& parent, const char* name, Vector3 local) {
    SceneObject& o = SceneObject::Create(name);
    o.GetTransform().SetParent(&parent.GetTransform(), false);
    o.GetTransform().SetLocalPosition(local);
    return o.GetTransform();
}

// Root at the origin, hips 1 m up, legs of 0.45 + 0.45 m, ankles 0.1 m above the ground.
inline SceneObject& Build(const char* name = "Body") {
    SceneObject& root = SceneObject::Create(name);
    SceneObject& hips = Bone(root, "Hips", {0, 1.0f, 0}).GetSceneObject();
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -0.1f : 0.1f;
        auto& upper = Bone(hips, side == 0 ? "LeftUpperLeg" : "RightUpperLeg", {x, 0, 0});
        auto& lower = Bone(upper.GetSceneObject(), side == 0 ? "LeftLowerLeg" : "RightLowerLeg",
                           {0, -0.45f, 0});
        auto& foot =
            Bone(lower.GetSceneObject(), side == 0 ? "LeftFoot" : "RightFoot", {0, -0.45f, 0});
        Bone(foot.GetSceneObject(), side == 0 ? "LeftToes" : "RightToes", {0, -0.05f, 0.15f});
    }
    auto& spine = Bone(hips, "Spine", {0, 0.1f, 0});
    auto& chest = Bone(spine.GetSceneObject(), "Chest", {0, 0.2f, 0});
    auto& neck = Bone(chest.GetSceneObject(), "Neck", {0, 0.25f, 0});
    Bone(neck.GetSceneObject(), "Head", {0, 0.1f, 0});
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -1.0f : 1.0f;
        auto& shoulder = Bone(chest.GetSceneObject(), side == 0 ? "LeftShoulder" : "RightShoulder",
                              {0.05f * x, 0.2f, 0});
        auto& upper = Bone(shoulder.GetSceneObject(), side == 0 ? "LeftUpperArm" : "RightUpperArm",
                           {0.12f * x, 0, 0});
        auto& lower = Bone(upper.GetSceneObject(), side == 0 ? "LeftLowerArm" : "RightLowerArm",
                           {0, -0.28f, 0});
        Bone(lower.GetSceneObject(), side == 0 ? "LeftHand" : "RightHand", {0, -0.25f, 0});
    }
    return root;
}

// A clip holding one knee angle (degrees) and the hips at `hipsHeight`, moving forwards at
// `speed` m/s, with a leg swing so that the pose changes over time.
inline std::shared_ptr<engine::AnimationClip> Clip(const char* name, float length, bool loop,
                                                   float speed, float kneeDegrees = 10.0f,
                                                   float hipsHeight = 0.99f) {
    auto clip = std::make_shared<engine::AnimationClip>(name, length, loop);
    std::vector<engine::PositionKey> hips;
    std::vector<engine::RotationKey> thigh;
    std::vector<engine::RotationKey> knee;
    const int keys = 9;
    for (int k = 0; k < keys; ++k) {
        const float t = length * k / (keys - 1);
        const float phase = 6.2831853f * t / length;
        hips.push_back({t, {0.0f, hipsHeight + 0.01f * std::sin(2 * phase), speed * t}});
        thigh.push_back(
            {t, Quaternion::Euler(-20.0f * std::sin(phase) - kneeDegrees * 0.5f, 0, 0)});
        knee.push_back({t, Quaternion::Euler(kneeDegrees, 0, 0)});
    }
    clip->SetHipsPositionTrack(hips);
    clip->SetRotationTrack(HumanBodyBones::LeftUpperLeg, thigh);
    clip->SetRotationTrack(HumanBodyBones::RightUpperLeg, thigh);
    clip->SetRotationTrack(HumanBodyBones::LeftLowerLeg, knee);
    clip->SetRotationTrack(HumanBodyBones::RightLowerLeg, knee);
    return clip;
}

// A clip that holds the head turned by `yaw` degrees: tells clips apart by one bone.
inline std::shared_ptr<engine::AnimationClip> HeadClip(const char* name, float yaw,
                                                       float length = 1.0f, bool loop = true) {
    auto clip = std::make_shared<engine::AnimationClip>(name, length, loop);
    clip->SetRotationTrack(HumanBodyBones::Head, {{0.0f, Quaternion::Euler(0, yaw, 0)},
                                                  {length, Quaternion::Euler(0, yaw, 0)}});
    return clip;
}

// Yaw (degrees) of the head's local rotation.
inline float HeadYaw(engine::Animator& animator) {
    const Vector3 f =
        animator.GetBoneTransform(HumanBodyBones::Head)->LocalRotation() * Vector3::forward;
    return std::atan2(f.x, f.z) * 57.29578f;
}

}  // namespace rig
