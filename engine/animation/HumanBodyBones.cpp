/*
 * Answers a bone's name and parent from two constant tables indexed by the enum value.
 */
#include "engine/animation/HumanBodyBones.h"

#include <array>
#include <cassert>

namespace engine {

namespace {
// Entries must follow the order of HumanBodyBones. The array size rejects an extra entry, but a
// missing one compiles and leaves the last name empty.
constexpr std::array<std::string_view, HUMAN_BONE_COUNT> NAMES = {
    "Hips",         "LeftUpperLeg",  "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg",
    "LeftFoot",     "RightFoot",     "Spine",         "Chest",        "Neck",
    "Head",         "LeftShoulder",  "RightShoulder", "LeftUpperArm", "RightUpperArm",
    "LeftLowerArm", "RightLowerArm", "LeftHand",      "RightHand",    "LeftToes",
    "RightToes",
};
using B = HumanBodyBones;
// Apart from Hips, each bone's parent has a lower index than the bone itself, so a loop in index
// order meets parents first.
constexpr std::array<B, HUMAN_BONE_COUNT> PARENTS = {
    B::LastBone,     B::Hips,          B::Hips,         B::LeftUpperLeg,  B::RightUpperLeg,
    B::LeftLowerLeg, B::RightLowerLeg, B::Hips,         B::Spine,         B::Chest,
    B::Neck,         B::Chest,         B::Chest,        B::LeftShoulder,  B::RightShoulder,
    B::LeftUpperArm, B::RightUpperArm, B::LeftLowerArm, B::RightLowerArm, B::LeftFoot,
    B::RightFoot,
};
}  // namespace

std::string_view HumanBoneName(HumanBodyBones bone) {
    const int i = static_cast<int>(bone);
    assert(i >= 0 && i < HUMAN_BONE_COUNT);
    return NAMES[i];
}

HumanBodyBones HumanBoneParent(HumanBodyBones bone) {
    const int i = static_cast<int>(bone);
    // LastBone fails this check, so a walk up the parents has to stop once it gets there.
    assert(i >= 0 && i < HUMAN_BONE_COUNT);
    return PARENTS[i];
}

}  // namespace engine
