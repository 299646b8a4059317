#pragma once
#include <cstdint>
#include <memory>
#include "engine/scenefile/TypeBuilderFwd.h"

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class RigidBody;
struct RaycastHit;

namespace detail {
struct ColliderState;
class PhysicsWorld;
}  // namespace detail

enum class ColliderShape { Box, Sphere, Capsule, Mesh, Terrain };

// A shape in the physics scene. It belongs to the nearest rigid body on its object or above it
// (found when the collider is enabled; colliders without one are static). A trigger collider
// does not block anything: it reports OnTriggerEnter/Stay/Exit instead. Disabling the collider,
// deactivating its object or destroying it ends its contacts with exit events.
//
// The shape is scaled by the object's lossy scale. Shape setters are cheap (a crouching capsule
// changes every frame) and keep the body's pose and velocity.
class Collider : public Component {
public:
    // Shapes up to 100 km across, centred within 100 km of their object (m): past that a file's
    // value is a typo that makes a body too large for the broadphase.
    static constexpr double MAX_SHAPE_EXTENT = 1e5;

    ~Collider() override;

    ColliderShape Shape() const { return shape_; }

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);

    // Colliders sharing a non-zero group are parts of one assembly (a character's capsule and
    // the ragdoll bones that ride its animation as triggers). While either of two such colliders
    // is a trigger the pair is never formed: no trigger events between them and no cost per step.
    // Solid pairs are not affected (the limbs of a physical ragdoll still knock together).
    // Default 0: no group. Changing it re-pairs the collider at the next step.
    std::uint64_t TriggerGroup() const { return triggerGroup_; }
    void SetTriggerGroup(std::uint64_t group);

    // The material shared with other colliders; null means PhysicMaterial::Default().
    const std::shared_ptr<PhysicMaterial>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<PhysicMaterial> material);
    // Same as SharedMaterial: there is no per-collider copy.
    const std::shared_ptr<PhysicMaterial>& Material() const { return material_; }
    void SetMaterial(std::shared_ptr<PhysicMaterial> material) {
        SetSharedMaterial(std::move(material));
    }

    // The body this collider is part of; null for static colliders and while disabled.
    RigidBody* AttachedRigidbody() const;
    // World-space axis-aligned box around the shape, from the current transform.
    engine::Bounds WorldBounds() const;
    // Casts a ray against this collider only (maxDistance in metres).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;

    // Internal: the simulation's record of this collider (null while disabled).
    detail::ColliderState* State() const { return state_.get(); }

protected:
    explicit Collider(ColliderShape shape);
    // Derived setters call this after changing the shape's size or centre.
    void ShapeChanged();
    // The shape's bounds in the object's local frame, unscaled.
    virtual engine::Bounds LocalBounds() const = 0;

private:
    friend class detail::PhysicsWorld;

    ColliderShape shape_;
    bool isTrigger_ = false;
    std::uint64_t triggerGroup_ = 0;
    std::shared_ptr<PhysicMaterial> material_;
    std::unique_ptr<detail::ColliderState> state_;

public:
    // Its fields and operations by name (scene files, probes, the inspector).
    static void Describe(TypeBuilder<Collider>& type);
};

}  // namespace engine
