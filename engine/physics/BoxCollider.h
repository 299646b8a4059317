#pragma once
#include "engine/physics/Collider.h"
#include "engine/scenefile/TypeBuilderFwd.h"

namespace engine {

// A box with the given centre and full size in the object's local frame (metres).
class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}

    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);
    // Full edge lengths; negative components are taken as positive.
    const Vector3& Size() const { return size_; }
    void SetSize(const Vector3& size);

protected:
    engine::Bounds LocalBounds() const override;

private:
    Vector3 center_;
    Vector3 size_{1.0f, 1.0f, 1.0f};

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<BoxCollider>& type);
};

}  // namespace engine
