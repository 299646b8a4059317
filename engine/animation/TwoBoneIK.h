#pragma once
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Analytic two-bone IK (thigh-shin-foot, upper arm-forearm-hand): turns `upper` and `lower` so
// that the tip of `end` lands on `target` (or as close as the limb reaches) with the middle joint
// bending towards `hint` (a world direction, used when the limb is straight; otherwise the
// animated bend plane is kept). `weight` in [0, 1] blends from the animated pose to the solve.
struct TwoBoneIK {
    static void Solve(Transform& upper, Transform& lower, Transform& end, const Vector3& target,
                      const Vector3& hint, float weight);
};

}  // namespace engine
