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
    return engine::Bounds(center_, Vector3::one * (2.0f * radius_));
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    // Shapes up to 100 km across, centred within 100 km of their object: past that a file's
    // value is a typo that makes a body too large for the broadphase.
    type.Setting("center", &SphereCollider::Center, &SphereCollider::SetCenter)
        .Unit("m")
        .Range(-1e5, 1e5);
    type.Setting("radius", &SphereCollider::Radius, &SphereCollider::SetRadius)
        .Unit("m")
        .Range(0, 1e5);
}

}  // namespace engine
