#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;

}  // namespace engine

namespace engine::ui {

class RectTransform;

// Screen <-> rectangle conversions. Screen points are pixels with the origin at the lower left
// (as Input and touches give them). `camera` is the camera that shows the rectangle: null for
// overlay canvases, the canvas camera for camera canvases, the viewing camera for world canvases.
class RectTransformUtility {
public:
    // The screen point as a point in `rect`'s local space (pivot at the origin). False when the
    // ray through the point misses the rectangle's plane (parallel, or behind the camera).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    // The same point in world space on the rectangle's plane.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    // Whether the point falls inside the rectangle (edges inclusive).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera);
    // Where a world point shows on the screen: through `camera`, or as it is (x, y) without one.
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
};

}  // namespace engine::ui
