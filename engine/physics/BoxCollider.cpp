/*
 * Validates and stores a box's centre and size. A setter refuses non-finite input with a report
 * and keeps the old value, ignores a value equal to the stored one, and otherwise stores it before
 * calling ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scenefile/TypeRegistry.h"

#include <cmath>

#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& center) {
    if (!detail::IsFinite(center)) {
        detail::ReportRejected(*this, "BoxCollider", "SetCenter: non-finite centre");
        return;
    }
    if (center == center_)
        return;
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    if (!detail::IsFinite(size)) {
        detail::ReportRejected(*this, "BoxCollider", "SetSize: non-finite size");
        return;
    }
    // Made positive before the comparison, so setting (-1, 1, 1) on a (1, 1, 1) box counts as no
    // change.
    const Vector3 s{std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
    if (s == size_)
        return;
    size_ = s;
    ShapeChanged();
}

engine::Bounds BoxCollider::LocalBounds() const {
    return engine::Bounds(center_, size_);
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Setting("center", &BoxCollider::Center, &BoxCollider::SetCenter)
        .Unit("m")
        .Range(-MAX_SHAPE_EXTENT, MAX_SHAPE_EXTENT);
    type.Setting("size", &BoxCollider::Size, &BoxCollider::SetSize)
        .Unit("m")
        .Range(0, MAX_SHAPE_EXTENT);
}

}  // namespace engine
