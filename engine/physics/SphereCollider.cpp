/*
 * Stores a sphere's centre and radius, refusing bad values and calling ShapeChanged only after a
 * real change.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/scenefile/TypeRegistry.h"

#include <cmath>

#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& center) {
    if (!detail::IsFinite(center)) {
        detail::ReportRejected(*this, "SphereCollider", "SetCenter: non-finite centre");
        return;
    }
    if (center == center_)
        return;
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    // NaN is not below 0, so isfinite has to catch it. Zero is allowed.
    if (!std::isfinite(radius) || radius < 0) {
        detail::ReportRejected(*this, "SphereCollider", "SetRadius: must be finite and >= 0");
        return;
    }
    if (radius == radius_)
        return;
    radius_ = radius;
    ShapeChanged();
}

engine::Bounds SphereCollider::LocalBounds() const {
    // Bounds is given the full size, hence the doubling: radius 0.5 makes a box 1 wide on each
    // axis, before any object scale.
    return engine::Bounds(center_, Vector3::one * (2.0f * radius_));
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.Setting("center", &SphereCollider::Center, &SphereCollider::SetCenter)
        .Unit("m")
        .Range(-MAX_SHAPE_EXTENT, MAX_SHAPE_EXTENT);
    type.Setting("radius", &SphereCollider::Radius, &SphereCollider::SetRadius)
        .Unit("m")
        .Range(0, MAX_SHAPE_EXTENT);
}

}  // namespace engine
