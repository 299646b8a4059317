#pragma once
#include <vector>

#include "engine/animation/HumanBodyBones.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace content {

// The mannequin look of the humanoid: one primitive per bone, in the bone's frame. The render
// module draws these (the template hands each one to HumanoidOptions::addVisual); physics does
// not use them (the ragdoll has its own colliders).
enum class PrimitiveShape { Box, Capsule, Sphere };

struct BonePrimitive {
    engine::HumanBodyBones bone = engine::HumanBodyBones::Hips;
    PrimitiveShape shape = PrimitiveShape::Box;
    // Box: full extents. Capsule: (radius, height, radius), standing along the bone's Y.
    // Sphere: the radii along x, y and z (an ellipsoid when they differ). Metres.
    engine::Vector3 size;
    engine::Vector3 centre;  // in the bone's frame
    engine::Color color;
    friend bool operator==(const BonePrimitive&, const BonePrimitive&) = default;
};

struct HumanoidLook {
    static const std::vector<BonePrimitive>& Primitives();
};

}  // namespace content
