#pragma once
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine::detail {

// Corrects a wheel ray's `hit` on a static box, sphere or capsule to the exact point and normal
// along the ray (`dir` unit length, `length` long): the engine's ray test on these shapes is off
// by a centimetre or more, and early on a grazing ray. False when the exact ray misses. Other
// shapes and moving colliders are left as hit.
bool RefineGroundHit(const Vector3& origin, const Vector3& dir, float length, RaycastHit& hit);

}  // namespace engine::detail
