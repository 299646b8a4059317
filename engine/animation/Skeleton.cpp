/*
 * Keeps bone references, mapped bits and rest pose in step by sending each change through SetBone.
 */
#include "engine/animation/Skeleton.h"

namespace engine {

int Skeleton::BindByName(Transform& root) {
    int bound = 0;
    for (int i = 0; i < HUMAN_BONE_COUNT; ++i) {
        const auto bone = static_cast<HumanBodyBones>(i);
        // A bone that isn't found is passed on as null, so binding again drops its old mapping.
        Transform* t = root.FindDeep(HumanBoneName(bone));
        SetBone(bone, t);
        if (t)
            ++bound;
    }
    return bound;
}

void Skeleton::SetBone(HumanBodyBones bone, Transform* transform) {
    const int i = Index(bone);
    bones_[i].Reset(transform);
    if (transform)
        mapped_ |= 1u << i;
    else
        mapped_ &= ~(1u << i);
    // The pose is captured at this moment, so the transform must already stand in its rest pose;
    // unmapping resets it to zero and identity.
    restPositions_[i] = transform ? transform->LocalPosition() : Vector3::zero;
    restRotations_[i] = transform ? transform->LocalRotation() : Quaternion::identity;
}

void Skeleton::Clear() {
    for (int i = 0; i < HUMAN_BONE_COUNT; ++i)
        SetBone(static_cast<HumanBodyBones>(i), nullptr);
}

int Skeleton::BoneCount() const {
    int n = 0;
    for (const auto& b : bones_)
        n += b ? 1 : 0;
    return n;
}

}  // namespace engine
