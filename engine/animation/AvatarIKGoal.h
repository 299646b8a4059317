#pragma once
#include "engine/core/EnumNames.h"

namespace engine {

// The end effectors an IK pass can place: the ends of the two-bone limb chains.
TARNWICK_ENUM(AvatarIKGoal, int, LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3)

inline constexpr int AVATAR_IK_GOAL_COUNT = 4;

}  // namespace engine
