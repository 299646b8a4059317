#pragma once
#include "engine/physics/Collider.h"
#include "engine/scenefile/TypeBuilderFwd.h"

namespace engine {

// A capsule: a cylinder with hemispherical ends, standing along one local axis (Y unless told
// otherwise). Height is the full length tip to tip; a height below 2 * radius gives a sphere.
// Changing height, radius or centre at run time is cheap and keeps the body's state.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}

    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);
    // Metres, >= 0.
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // Metres, >= 0.
    float Height() const { return height_; }
    void SetHeight(float height);
    // Axis the capsule stands along: 0 = X, 1 = Y, 2 = Z.
    int Direction() const { return direction_; }
    void SetDirection(int direction);

protected:
    engine::Bounds LocalBounds() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<CapsuleCollider>& type);
};

}  // namespace engine
