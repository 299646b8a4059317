#pragma once
#include "engine/core/EnumNames.h"

namespace engine {

// What the scene object's transform shows of a dynamic body between physics steps.
//   None         the pose of the last physics step (moves in 0.02 s jumps at 50 Hz).
//   Interpolate  a blend of the last two steps' poses by how far the frame is into the next
//                step: smooth motion, one step behind. RigidBody::Position reads the true pose.
TARNWICK_ENUM(RigidbodyInterpolation, int, None = 0, Interpolate = 1)

}  // namespace engine
