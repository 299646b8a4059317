#pragma once
#include <array>
#include <cstdint>

#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// The humanoid bone map of an animated object: which ordinary transform under the object plays
// which humanoid bone, and each bone's rest (bind) pose in its parent's frame. Clips animate bones
// relative to that rest pose, so a skeleton whose rest rotations are identity takes clip
// rotations as they are.
class Skeleton {
public:
    // Binds every humanoid bone found under `root` (depth-first, by HumanBoneName) and records
    // the rest pose from the transforms as they stand. Returns the number of bones bound.
    int BindByName(Transform& root);
    // Maps one bone explicitly (null unmaps it) and records its current local pose as rest pose.
    void SetBone(HumanBodyBones bone, Transform* transform);
    void Clear();

    Transform* GetBone(HumanBodyBones bone) const { return bones_[Index(bone)].Get(); }
    bool HasBone(HumanBodyBones bone) const { return GetBone(bone) != nullptr; }
    const Vector3& RestLocalPosition(HumanBodyBones bone) const {
        return restPositions_[Index(bone)];
    }
    const Quaternion& RestLocalRotation(HumanBodyBones bone) const {
        return restRotations_[Index(bone)];
    }
    // Bones bound (0 for an empty skeleton).
    int BoneCount() const;
    // Bit i set when bone i was given a transform (GetBone answers null again once that
    // transform is destroyed): the bones worth asking GetBone about.
    std::uint32_t MappedBones() const { return mapped_; }

private:
    std::array<Ref<Transform>, HUMAN_BONE_COUNT> bones_{};
    std::array<Vector3, HUMAN_BONE_COUNT> restPositions_{};
    std::array<Quaternion, HUMAN_BONE_COUNT> restRotations_{};
    std::uint32_t mapped_ = 0;
    static_assert(HUMAN_BONE_COUNT <= 32, "mapped_ holds a bit per bone");

    static int Index(HumanBodyBones bone) { return static_cast<int>(bone); }
};

}  // namespace engine
