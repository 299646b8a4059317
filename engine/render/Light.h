#pragma once
#include "engine/core/EnumNames.h"
#include "engine/scenefile/TypeBuilderFwd.h"

#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// Directional lights shine along their transform's forward axis from infinitely far (the sun);
// point lights shine from their position up to `range` metres.
TARNWICK_ENUM(LightType, int, Directional, Point)
TARNWICK_ENUM(LightShadows, int, None, Hard, Soft)

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = Color::white;
    // Multiplies colour; 1 is a normal sun. Negative values are treated as 0.
    float intensity = 1.0f;
    // Point lights: distance in metres at which the light has faded to nothing.
    float range = 10.0f;
    // Only the first directional light with shadows casts them (one shadow map).
    LightShadows shadows = LightShadows::None;
    // 0: shadows invisible .. 1: fully dark (ambient light only).
    float shadowStrength = 1.0f;
    // Depth bias in metres against shadow acne; too large detaches shadows from their casters.
    float shadowBias = 0.05f;
    // Shadows are drawn up to this many metres from the camera.
    float shadowDistance = 60.0f;

    // The light on the active object of that name in the loaded scenes ("sun"); null when there
    // is no such object or it has no Light.
    static Light* FindOnObject(std::string_view objectName);

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<Light>& type);
};

}  // namespace engine
