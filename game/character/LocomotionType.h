#pragma once
#include <cstdint>

namespace Tarnwick::Runtime {

// How the character moves and faces.
enum class LocomotionType : std::int32_t {
    // Keeps facing the camera's yaw; moves sideways and backwards, speed and direction signed.
    Strafe = 0,
    // Turns towards the input direction and always moves forwards.
    Free = 1,
};

}  // namespace Tarnwick::Runtime
