#pragma once
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

// Puts a transform's origin at a world point. A UI element (with a RectTransform) is placed
// through its anchored position, which the layout would otherwise put back.
void PlaceAtWorld(engine::Transform& transform, const engine::Vector3& world);
