#pragma once
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Tarnwick::Runtime {

// How the character moves and faces.
// Strafe: keeps facing the camera's yaw; moves sideways and backwards, speed and direction signed.
// Free: turns towards the input direction and always moves forwards.
TARNWICK_ENUM(LocomotionType, std::int32_t, Strafe = 0, Free = 1)

}  // namespace Tarnwick::Runtime
