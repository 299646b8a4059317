/*
 * Converts between screen points and a rectangle's plane by intersecting a ray with that plane.
 * The conversions build on each other: the hit test asks for a local point, which is the world
 * point taken through the inverse transform, so rotation and scale are accounted for before the
 * comparison with GetRect. When a conversion returns false, its output argument is left unwritten.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              Vector2 screenPoint,
                                                              const Camera* camera,
                                                              Vector3& worldPoint) {
    const Transform& t = rect.GetTransform();
    // Without a camera, world x and y are screen pixels, so the ray runs straight along z from the
    // point itself.
    Vector3 origin{screenPoint.x, screenPoint.y, -1.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
    if (camera) {
        const Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
        origin = ray.origin;
        direction = ray.direction;
    }
    // The rectangle's plane: through its position, facing along its forward axis.
    const Vector3 normal = t.Forward();
    const Vector3 p = t.Position();
    const float denom = Vector3::Dot(direction, normal);
    // The ray is almost parallel to the plane, and the division below would give a huge or
    // infinite distance.
    if (std::fabs(denom) < 1e-6f)
        return false;
    // For an unrotated overlay rectangle at z 0 this is (0 + 1) / 1 = 1, which puts the hit at z
    // 0. The sign of the normal cancels out.
    const float distance = Vector3::Dot(p - origin, normal) / denom;
    // Without a camera a negative distance is accepted, so an overlay rectangle with z below -1
    // can still be hit.
    if (camera && distance < 0.0f)
        return false;  // behind the camera
    worldPoint = origin + direction * distance;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              Vector2 screenPoint,
                                                              const Camera* camera,
                                                              Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world))
        return false;
    const Vector3 local = rect.GetTransform().InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        Vector2 screenPoint, const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local))
        return false;
    const Rect r = rect.GetRect();
    // Both edges inclusive: a finger exactly on the border of a control still counts.
    return local.x >= r.x && local.x <= r.XMax() && local.y >= r.y && local.y <= r.YMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    if (!camera)
        return {worldPoint.x, worldPoint.y};
    const Vector3 s = camera->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

}  // namespace engine::ui
