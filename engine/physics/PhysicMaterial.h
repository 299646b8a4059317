#pragma once
#include <string>
#include "engine/scenefile/TypeBuilderFwd.h"

#include "engine/physics/PhysicMaterialCombine.h"

namespace engine {

// Surface properties of a collider: an asset shared by every collider that uses it (hold it in a
// std::shared_ptr; footsteps compare materials by identity). Changing a field, or assigning a
// different material to a collider, takes effect in the next physics step.
class PhysicMaterial {
public:
    PhysicMaterial() = default;
    explicit PhysicMaterial(std::string name) : name(std::move(name)) {}

    std::string name;
    // Friction coefficient while the surfaces do not slide against each other (>= 0).
    float staticFriction = 0.6f;
    // Friction coefficient while they slide (>= 0).
    float dynamicFriction = 0.6f;
    // 0 = no bounce, 1 = no energy lost.
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    // Rank of a combine mode: the higher of two wins.
    static int Rank(PhysicMaterialCombine mode);
    // Combines a and b with the winning mode of modeA and modeB.
    static float Combine(float a, PhysicMaterialCombine modeA, float b,
                         PhysicMaterialCombine modeB);
    // The material used by colliders that have none: 0.6 / 0.6, no bounce, average.
    static const PhysicMaterial& Default();

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<PhysicMaterial>& type);
};

}  // namespace engine
