/*
 * Keeps a collider's settings in step with its record in the physics world and answers bounds and
 * ray queries about it. Enabling and disabling add and remove the collider, and state_ is non-null
 * only while the world holds a record. Setters store the value first and notify the world only if
 * that record exists, so changes made while disabled simply wait in the fields.
 */
#include "engine/physics/Collider.h"

#include "engine/scenefile/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/bullet/PhysicsWorld.h"

namespace engine {

Collider::Collider(ColliderShape shape) : shape_(shape) {}

// Covers a collider destroyed while still registered. The derived shape is already gone here, so
// nothing reached from this call may use LocalBounds. The world is looked up without assuming that
// one still exists.
Collider::~Collider() {
    if (state_) {
        if (auto* world = detail::CurrentWorldIfAny())
            world->RemoveCollider(*this);
    }
}

void Collider::OnEnable() {
    detail::CurrentWorld().AddCollider(*this);
}

void Collider::OnDisable() {
    if (auto* world = detail::CurrentWorldIfAny())
        world->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger_ == isTrigger)
        return;
    isTrigger_ = isTrigger;
    if (state_)
        detail::CurrentWorld().ColliderTriggerChanged(*this);
}

void Collider::SetTriggerGroup(std::uint64_t group) {
    if (triggerGroup_ == group)
        return;
    triggerGroup_ = group;
    // The broadphase filters pairs when it forms them.
    if (state_)
        detail::CurrentWorld().ColliderFilterChanged(*this);
}

void Collider::SetSharedMaterial(std::shared_ptr<PhysicMaterial> material) {
    // Contacts read the material every step, so nothing else needs to know.
    material_ = std::move(material);
}

// The first body is the simulation's record, the second the component it belongs to.
RigidBody* Collider::AttachedRigidbody() const {
    return state_ && state_->body ? state_->body->body : nullptr;
}

void Collider::ShapeChanged() {
    if (state_)
        detail::CurrentWorld().ColliderShapeChanged(*state_);
}

engine::Bounds Collider::WorldBounds() const {
    const Transform& t = GetTransform();
    const Vector3 scale = t.LossyScale();
    const Vector3 absScale{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at scale
    // (1, 2, -3) becomes 1.5, a box 3 m wide.
    const float maxScale = std::max(absScale.x, std::max(absScale.y, absScale.z));
    if (shape_ == ColliderShape::Sphere) {
        const auto& s = static_cast<const SphereCollider&>(*this);
        const float r = s.Radius() * maxScale;
        return engine::Bounds(t.TransformPoint(s.Center()), Vector3::one * (2.0f * r));
    }
    if (shape_ == ColliderShape::Capsule) {
        const auto& c = static_cast<const CapsuleCollider&>(*this);
        const int axis = c.Direction();
        const float axisScale = absScale[axis];
        // The two axes across the capsule set its radius, the larger one winning; (axis + 1) % 3
        // and (axis + 2) % 3 pick them for any direction.
        const float radialScale = std::max(absScale[(axis + 1) % 3], absScale[(axis + 2) % 3]);
        const float r = c.Radius() * radialScale;
        // Half the segment between the cap centres. Height 2, radius 0.5 and an axis scale of 3
        // give 3 - 0.5 = 2.5; a capsule shorter than its caps gives 0, a sphere.
        const float half = std::max(0.0f, 0.5f * c.Height() * axisScale - r);
        Vector3 localAxis;
        localAxis[axis] = 1.0f;
        const Vector3 centre = t.TransformPoint(c.Center());
        const Vector3 dir = t.Rotation() * localAxis;
        const Vector3 a = centre + dir * half;
        const Vector3 b = centre - dir * half;
        engine::Bounds bounds;
        bounds.SetMinMax(Vector3::Min(a, b) - Vector3::one * r,
                         Vector3::Max(a, b) + Vector3::one * r);
        return bounds;
    }
    const engine::Bounds local = LocalBounds();
    const Vector3 lo = local.min();
    const Vector3 hi = local.max();
    // Starts as a point at the centre, which lies within the corners and so adds no size of its
    // own.
    engine::Bounds bounds(t.TransformPoint(local.center), Vector3::zero);
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the low or high side of one axis: i = 5 takes hi.x, lo.y, hi.z. All
        // eight are needed because rotation can make any corner the extreme one.
        const Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        bounds.Encapsulate(t.TransformPoint(corner));
    }
    return bounds;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // Cleared before the early return, so a miss on a disabled collider leaves no stale hit
    // behind.
    hit = RaycastHit{};
    if (!state_)
        return false;
    return detail::CurrentWorld().RayAgainst(*state_, ray.origin, ray.direction, maxDistance, hit);
}

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Setting("isTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger).Default(false);
    type.Setting("sharedMaterial", &Collider::SharedMaterial, &Collider::SetSharedMaterial);
    // The same shared material under its other name (there is no per-collider copy).
    type.Setting("material", &Collider::Material, &Collider::SetMaterial);
}

}  // namespace engine
