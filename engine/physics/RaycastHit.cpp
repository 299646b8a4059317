/*
 * Resolves a hit to the objects behind it, each lookup building on the one before: collider to
 * body, body or else collider to transform, transform to scene object. A null collider gives null
 * throughout.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

RigidBody* RaycastHit::Rigidbody() const {
    Collider* c = collider.Get();
    return c ? c->AttachedRigidbody() : nullptr;
}

Transform* RaycastHit::GetTransform() const {
    if (RigidBody* body = Rigidbody())
        return &body->GetTransform();
    Collider* c = collider.Get();
    return c ? &c->GetTransform() : nullptr;
}

SceneObject* RaycastHit::GetSceneObject() const {
    Transform* t = GetTransform();
    return t ? &t->GetSceneObject() : nullptr;
}

}  // namespace engine
