#pragma once
#include "engine/physics/Collider.h"
#include "engine/scenefile/TypeBuilderFwd.h"

namespace engine {

// A sphere around a centre in the object's local frame. Scaled by the largest scale component.
class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}

    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);
    // Metres, >= 0.
    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    engine::Bounds LocalBounds() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<SphereCollider>& type);
};

}  // namespace engine
