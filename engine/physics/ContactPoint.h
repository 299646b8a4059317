#pragma once
#include "engine/math/Vector3.h"

namespace engine {

class Collider;

// One point of contact between two colliders, as seen by the object receiving the event.
// The collider pointers are valid inside the contact hook only.
struct ContactPoint {
    // World-space point, metres.
    Vector3 point;
    // Unit normal pointing from the other collider towards this one (up for a body resting on
    // the ground).
    Vector3 normal;
    // Distance between the surfaces at the point, metres; negative when they overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;

    friend bool operator==(const ContactPoint&, const ContactPoint&) = default;
};

}  // namespace engine
