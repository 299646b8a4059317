#pragma once
#include "engine/core/EnumNames.h"

namespace engine {

// Whether a query reports trigger colliders.
//   UseGlobal  the active scene's setting (SceneSettings::queriesHitTriggers, off by default)
//   Ignore     never
//   Collide    always
TARNWICK_ENUM(QueryTriggerInteraction, int, UseGlobal = 0, Ignore = 1, Collide = 2)

}  // namespace engine
