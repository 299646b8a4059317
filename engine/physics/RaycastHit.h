#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

// What a ray, line, sphere or capsule cast hit.
struct RaycastHit {
    // World-space point of contact (for sphere/capsule casts: on the surface that was hit).
    Vector3 point;
    // Surface normal at the point, unit length, pointing back towards the cast.
    Vector3 normal;
    // Metres along the cast from its origin to the hit (for shape casts: how far the shape
    // travelled before touching).
    float distance = 0.0f;
    // On terrain: the texture coordinate (0..1) of the point; zero elsewhere.
    Vector2 textureCoord;
    // Triangle of a mesh or terrain collider that was hit; -1 for other shapes.
    int triangleIndex = -1;
    // The collider hit; null when nothing was hit or it has been destroyed since.
    Ref<Collider> collider;

    // Body of the collider hit (null for static colliders).
    RigidBody* Rigidbody() const;
    // Transform of the object hit: the body's when the collider belongs to one.
    Transform* GetTransform() const;
    SceneObject* GetSceneObject() const;

    friend bool operator==(const RaycastHit&, const RaycastHit&) = default;
};

}  // namespace engine
