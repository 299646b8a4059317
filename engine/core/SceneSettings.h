#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// Per-scene settings that the physics, scene files and game read: layer and tag names, which
// layers collide, gravity, the physics step and whether casts hit trigger volumes by default.
struct SceneSettings {
    SceneSettings();

    std::array<std::string, 32> layerNames;
    std::vector<std::string> tags;
    // Bit j of collisionMatrix[i]: layers i and j collide. Kept symmetric by SetLayersCollide.
    std::array<std::uint32_t, 32> collisionMatrix;
    Vector3 gravity{0.0f, -9.81f, 0.0f};  // m/s^2
    float fixedDeltaTime = 0.02f;         // s
    bool queriesHitTriggers = false;      // casts that name no trigger rule

    // Index of a layer name; -1 when unknown.
    int LayerIndex(const std::string& name) const;
    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    bool HasTag(const std::string& tag) const;
};

}  // namespace engine
