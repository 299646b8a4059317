/*
 * Decides how the surface values of two touching colliders merge, and supplies the shared fallback
 * material. Combine first lets Rank pick one of the two modes, then applies that mode to both
 * numbers, so swapping the two sides gives the same result for the named modes.
 */
#include "engine/physics/PhysicMaterial.h"

#include "engine/scenefile/TypeRegistry.h"

#include <algorithm>

namespace engine {

int PhysicMaterial::Rank(PhysicMaterialCombine mode) {
    switch (mode) {
        case PhysicMaterialCombine::Average:
            return 0;
        case PhysicMaterialCombine::Minimum:
            return 1;
        case PhysicMaterialCombine::Multiply:
            return 2;
        case PhysicMaterialCombine::Maximum:
            return 3;
    }
    // A value outside the named modes ranks as Average, matching the fallback at the end of
    // Combine.
    return 0;
}

float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b,
                              PhysicMaterialCombine modeB) {
    // Average with 0.6 against Multiply with 0.5 ranks 0 against 2, so Multiply wins and gives
    // 0.3.
    const PhysicMaterialCombine mode = Rank(modeA) >= Rank(modeB) ? modeA : modeB;
    switch (mode) {
        case PhysicMaterialCombine::Average:
            return 0.5f * (a + b);
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return 0.5f * (a + b);
}

const PhysicMaterial& PhysicMaterial::Default() {
    // Built on the first call and then shared, so its address stays the same for comparisons by
    // identity.
    static const PhysicMaterial material("Default");
    return material;
}

void PhysicMaterial::Describe(TypeBuilder<PhysicMaterial>& type) {
    type.Setting("name", &PhysicMaterial::name);
    type.Setting("staticFriction", &PhysicMaterial::staticFriction).Min(0);
    type.Setting("dynamicFriction", &PhysicMaterial::dynamicFriction).Min(0);
    type.Setting("bounciness", &PhysicMaterial::bounciness).Range(0, 1);
    type.Setting("frictionCombine", &PhysicMaterial::frictionCombine);
    type.Setting("bounceCombine", &PhysicMaterial::bounceCombine);
}

}  // namespace engine
