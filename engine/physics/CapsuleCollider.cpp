/*
 * Validates and stores a capsule's dimensions and derives its local box. Each setter reports and
 * drops bad input, returns early when the value is unchanged, and otherwise stores it and then
 * calls ShapeChanged. Radius and height are checked separately, so a height below the diameter is
 * kept as given and LocalBounds allows for it.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/scenefile/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& center) {
    if (!detail::IsFinite(center)) {
        detail::ReportRejected(*this, "CapsuleCollider", "SetCenter: non-finite centre");
        return;
    }
    if (center == center_)
        return;
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    // The finite check also catches NaN, for which radius < 0 is false.
    if (!std::isfinite(radius) || radius < 0) {
        detail::ReportRejected(*this, "CapsuleCollider", "SetRadius: must be finite and >= 0");
        return;
    }
    if (radius == radius_)
        return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height) || height < 0) {
        detail::ReportRejected(*this, "CapsuleCollider", "SetHeight: must be finite and >= 0");
        return;
    }
    if (height == height_)
        return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // LocalBounds uses the stored value as an index into a Vector3, so it must stay within 0 to 2.
    if (direction < 0 || direction > 2) {
        detail::ReportRejected(*this, "CapsuleCollider", "SetDirection: must be 0, 1 or 2");
        return;
    }
    if (direction == direction_)
        return;
    direction_ = direction;
    ShapeChanged();
}

engine::Bounds CapsuleCollider::LocalBounds() const {
    Vector3 size = Vector3::one * (2.0f * radius_);
    // The defaults, radius 0.5 and height 2 along Y, give (1, 2, 1); a height of 0.4 gives (1, 1,
    // 1), the box of the sphere.
    size[direction_] = std::max(height_, 2.0f * radius_);
    return engine::Bounds(center_, size);
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    type.Setting("center", &CapsuleCollider::Center, &CapsuleCollider::SetCenter)
        .Unit("m")
        .Range(-MAX_SHAPE_EXTENT, MAX_SHAPE_EXTENT);
    type.Setting("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
        .Unit("m")
        .Range(0, MAX_SHAPE_EXTENT);
    type.Setting("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight)
        .Unit("m")
        .Range(0, MAX_SHAPE_EXTENT);
    type.Setting("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection)
        .Range(0, 2);
}

}  // namespace engine
