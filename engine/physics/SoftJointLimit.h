#pragma once
#include "engine/scenefile/TypeBuilderFwd.h"

namespace engine {

// One angular limit of a character joint.
struct SoftJointLimit {
    // Degrees. Twist limits lie in [-177, 177], swing limits in [0, 177].
    float limit = 0.0f;
    // 0 = the limit stops the motion dead, 1 = it bounces back fully.
    float bounciness = 0.0f;
    // Degrees before the limit at which it starts to act (0 = a small default).
    float contactDistance = 0.0f;

    friend bool operator==(const SoftJointLimit&, const SoftJointLimit&) = default;

    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<SoftJointLimit>& type);
};

}  // namespace engine
