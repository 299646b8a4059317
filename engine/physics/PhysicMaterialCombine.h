#pragma once
#include "engine/core/EnumNames.h"

namespace engine {

// How the friction or bounciness of two touching colliders is combined. When the two materials
// name different modes, the higher-ranked one wins: Average < Minimum < Multiply < Maximum.
// The numeric values are the ones scene files store; the ranking is PhysicMaterial::Rank.
TARNWICK_ENUM(PhysicMaterialCombine, int, Average = 0, Multiply = 1, Minimum = 2, Maximum = 3)

}  // namespace engine
