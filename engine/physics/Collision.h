#pragma once
#include <cassert>
#include <span>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

// A contact between two solid colliders, handed to OnCollisionEnter/Stay/Exit of the components
// on each collider's object (and on its rigid body's object when that is a different one). Each
// side gets its own view: `collider` is always the other one. Delivered once per collider pair
// per physics step, after the step, to every component of the object whether it is enabled or
// not (a component can switch itself on in response; check Enabled() to ignore them while off).
struct Collision {
    // The other collider and its body (null for a static collider).
    Ref<Collider> collider;
    Ref<RigidBody> rigidbody;
    // Velocity of the other body minus velocity of this one, m/s, taken before the solver
    // resolved the contact: a body falling at 12 m/s onto the ground sees (0, 12, 0).
    Vector3 relativeVelocity;
    // Total impulse the solver applied to this side in the step, N·s (zero on exit).
    Vector3 impulse;
    // Contact points of the pair; empty on exit. Valid inside the hook only: copy what you keep.
    std::span<const ContactPoint> contacts;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const {
        assert(index >= 0 && index < ContactCount());
        return contacts[static_cast<std::size_t>(index)];
    }
    // The other object: its body's object when the collider belongs to a body.
    SceneObject* GetSceneObject() const;
    Transform* GetTransform() const;
};

}  // namespace engine
