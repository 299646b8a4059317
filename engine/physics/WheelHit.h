#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;

// Where a wheel touches the ground, from its last physics step.
struct WheelHit {
    Vector3 point;
    Vector3 normal;
    // Unit directions of the tyre on the ground plane.
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    // Suspension force pushing the body up, N.
    float force = 0.0f;
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Ref<Collider> collider;

    friend bool operator==(const WheelHit&, const WheelHit&) = default;
};

}  // namespace engine
