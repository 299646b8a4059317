#include "game/body/HipsDamageHandler.h"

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

void HipsDamageHandler::OnCollisionEnter(const engine::Collision& collision) {
    engine::RigidBody* body = hipsRigidbody.Get();
    CharacterHealth* target = characterHealth.Get();
    if (body == nullptr || body->IsKinematic() || target == nullptr)
        return;
    target->AddRagdollImpact(collision.relativeVelocity);
}

void HipsDamageHandler::Describe(engine::TypeBuilder<HipsDamageHandler>& type) {
    type.State("characterHealth", &HipsDamageHandler::characterHealth);
    type.State("hipsRigidbody", &HipsDamageHandler::hipsRigidbody);
}

}  // namespace Tarnwick::Runtime
