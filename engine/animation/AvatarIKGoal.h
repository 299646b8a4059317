#pragma once

namespace engine {

// The end effectors an IK pass can place: the ends of the two-bone limb chains.
enum class AvatarIKGoal : int {
    LeftFoot = 0,
    RightFoot = 1,
    LeftHand = 2,
    RightHand = 3,
};

inline constexpr int AVATAR_IK_GOAL_COUNT = 4;

}  // namespace engine
