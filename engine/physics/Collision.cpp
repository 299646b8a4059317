/*
 * Finds the scene object and transform on the other side of a contact, trying the body before the
 * collider; both results are null when neither reference resolves.
 */
#include "engine/physics/Collision.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

SceneObject* Collision::GetSceneObject() const {
    if (RigidBody* body = rigidbody.Get())
        return &body->GetSceneObject();
    Collider* c = collider.Get();
    return c ? &c->GetSceneObject() : nullptr;
}

Transform* Collision::GetTransform() const {
    SceneObject* o = GetSceneObject();
    return o ? &o->GetTransform() : nullptr;
}

}  // namespace engine
