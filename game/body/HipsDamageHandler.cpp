/*
 * Turns collisions of one ragdoll body into impact velocities for the health component. Each
 * physics step writes the body's velocity into a small ring, and a collision picks the fastest of
 * those and its own relative velocity. Nothing is reported until Initialize has supplied the
 * health component and OnCreate has found a rigid body.
 */
#include "game/body/HipsDamageHandler.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/body/CharacterHealth.h"

namespace Tarnwick::Runtime {

void HipsDamageHandler::OnCreate() {
    hipsRigidbody.Reset(GetSceneObject().GetComponent<engine::RigidBody>());
}

void HipsDamageHandler::Initialize(CharacterHealth* value) {
    characterHealth.Reset(value);
}

void HipsDamageHandler::OnPhysicsStep() {
    engine::RigidBody* body = hipsRigidbody.Get();
    const engine::Vector3 v =
        body != nullptr && !body->IsKinematic() ? body->Velocity() : engine::Vector3::zero;
    // A kinematic or missing body stores zero instead of skipping the step, so old speeds leave
    // the ring after five steps. The index runs 0 to 4, then wraps to 0.
    recentVelocities[static_cast<std::size_t>(nextVelocity)] = v;
    nextVelocity = (nextVelocity + 1) % STEPS_REMEMBERED;
}

void HipsDamageHandler::OnCollisionEnter(const engine::Collision& collision) {
    engine::RigidBody* body = hipsRigidbody.Get();
    CharacterHealth* target = characterHealth.Get();
    if (body == nullptr || body->IsKinematic() || target == nullptr)
        return;
    // Parts of the same body knocking together are no impact.
    if (engine::Transform* other = collision.GetTransform())
        if (&other->GetRoot() == &GetTransform().GetRoot())
            return;
    engine::Vector3 impact = collision.relativeVelocity;
    // Squared lengths suffice for comparing. With a contact at 3 m/s and a remembered fall at 9
    // m/s, 81 beats 9 and the fall's vector, direction included, is reported.
    for (const engine::Vector3& v : recentVelocities)
        if (v.SqrMagnitude() > impact.SqrMagnitude())
            impact = v;
    target->AddRagdollImpact(impact);
}

void HipsDamageHandler::Describe(engine::TypeBuilder<HipsDamageHandler>& type) {
    type.State("characterHealth", &HipsDamageHandler::characterHealth);
    type.State("hipsRigidbody", &HipsDamageHandler::hipsRigidbody);
}

}  // namespace Tarnwick::Runtime
