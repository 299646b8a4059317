#pragma once

namespace engine {

// Whether a query reports trigger colliders.
//   UseGlobal  the active scene's setting (SceneSettings::queriesHitTriggers, off by default)
//   Ignore     never
//   Collide    always
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

}  // namespace engine
