#pragma once
#include "engine/scenefile/TypeBuilderFwd.h"

namespace engine {

// A spring that drives a joint (or a wheel's suspension) towards a target.
struct JointSpring {
    // Hinge: N·m per radian off target. Suspension: N per metre of compression off target.
    float spring = 0.0f;
    // Hinge: N·m per rad/s. Suspension: N per m/s.
    float damper = 0.0f;
    // Hinge: target angle in degrees. Suspension: rest point along the travel, 0 = fully
    // compressed, 1 = fully extended.
    float targetPosition = 0.0f;

    friend bool operator==(const JointSpring&, const JointSpring&) = default;

    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<JointSpring>& type);
};

}  // namespace engine
