#pragma once
#include "engine/core/EnumNames.h"

namespace engine {

// How RigidBody::AddForce/AddTorque read their vector.
//   Force          N (or N·m): continuous, scaled by the step and divided by the mass (inertia).
//   Acceleration   m/s^2 (rad/s^2): continuous, scaled by the step, independent of the mass.
//   Impulse        N·s (N·m·s): one-off, divided by the mass (inertia).
//   VelocityChange m/s (rad/s): one-off, independent of the mass.
// Continuous modes accumulate until the next physics step; one-off modes act at once.
TARNWICK_ENUM(ForceMode, int, Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5)

}  // namespace engine
