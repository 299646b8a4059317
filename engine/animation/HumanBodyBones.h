#pragma once
#include <string_view>

namespace engine {

// The humanoid bones an animator knows by role. The values index bone tables, so the order is
// fixed; LastBone is the count, not a bone.
enum class HumanBodyBones : int {
    Hips = 0,
    LeftUpperLeg = 1,
    RightUpperLeg = 2,
    LeftLowerLeg = 3,
    RightLowerLeg = 4,
    LeftFoot = 5,
    RightFoot = 6,
    Spine = 7,
    Chest = 8,
    Neck = 9,
    Head = 10,
    LeftShoulder = 11,
    RightShoulder = 12,
    LeftUpperArm = 13,
    RightUpperArm = 14,
    LeftLowerArm = 15,
    RightLowerArm = 16,
    LeftHand = 17,
    RightHand = 18,
    LeftToes = 19,
    RightToes = 20,
    LastBone = 21,
};

inline constexpr int HUMAN_BONE_COUNT = static_cast<int>(HumanBodyBones::LastBone);

// The standard object name of a bone ("Hips", "LeftUpperLeg", ...); skeletons bind by it.
std::string_view HumanBoneName(HumanBodyBones bone);
// The humanoid parent of a bone (Hips has none: LastBone).
HumanBodyBones HumanBoneParent(HumanBodyBones bone);

}  // namespace engine
