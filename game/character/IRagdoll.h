#pragma once
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/scenefile/TypeBuilderFwd.h"

namespace engine {
class Transform;
struct RaycastHit;
}  // namespace engine

namespace Tarnwick::Runtime {

// The character's ragdoll as the health component drives it.
class IRagdoll {
public:
    virtual ~IRagdoll() = default;
    // Its operations by name, for callback lists and scenarios.
    static void Describe(engine::TypeBuilder<IRagdoll>& type);

    // Casts `ray` up to `distance` metres against the ragdoll's world; `hit` is written on a hit.
    virtual bool Raycast(const engine::Ray& ray, engine::RaycastHit& hit, float distance) = 0;
    // Adds a displacement (m) to the body's next move.
    virtual void AddExtraMove(engine::Vector3 move) = 0;
    virtual bool IsRagdolled() const = 0;
    virtual void IsRagdolled(bool value) = 0;
    // Velocity of the ragdoll body, m/s.
    virtual engine::Vector3 GetVelocity() const = 0;
    virtual engine::Transform* GetHipsTransform() const = 0;
};

}  // namespace Tarnwick::Runtime
