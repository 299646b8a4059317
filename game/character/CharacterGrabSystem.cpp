/*
 * Runs a two-state grab, empty-handed or holding, with the grabObject reference as the state.
 * OnFrame turns a button press into a ray cast and passes what it hits to Grab, or goes on to
 * Drop. Grab and Drop mirror each other: the joint, the controller's wall range and the hand
 * targets are set by one and undone by the other, so a change to one needs its counterpart. The
 * component references are looked up once in OnCreate, and both methods allow for a missing
 * controller or IK component.
 */
#include "game/character/CharacterGrabSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/character/INC.h"
#include "game/character/TPCInput.h"

namespace Tarnwick::Runtime {

void CharacterGrabSystem::OnCreate() {
    engine::SceneObject& self = GetSceneObject();
    controller = self.GetComponent<TPController>();
    characterIKSystem = self.GetComponent<CharacterIKSystem>();
    characterRigidbody = self.GetComponent<engine::RigidBody>();
    healthInterface = self.GetComponent<IHealth>();
}

void CharacterGrabSystem::OnFrame() {
    const bool pressed = TPCInput::GetButtonDown(INC::GRAB);
    if (pressed && !grabObject) {
        const engine::Transform* camera = characterCamera.Get();
        if (camera && engine::Physics::Raycast(camera->Position(), camera->Forward(), raycastHit,
                                               detectionRange, mask.value)) {
            // A ray that hits ends the frame's work here, even when the object has no GrabObject:
            // Grab then receives null and does nothing. A press whose ray misses falls through to
            // Drop, which finds nothing to release.
            engine::SceneObject* hitObject = raycastHit.GetSceneObject();
            grabObject = hitObject ? hitObject->GetComponent<GrabObject>() : nullptr;
            Grab(grabObject.Get());
            return;
        }
    }
    // A missing health or controller component counts as alive or enabled, so it does not force a
    // drop.
    const IHealth* health = healthInterface.Get();
    const TPController* c = controller.Get();
    if (!pressed && (!health || health->IsAlive()) && (!c || c->Enabled()))
        return;
    // A second press, death, or the controller switched off (the ragdoll took over).
    Drop();
}

float CharacterGrabSystem::Depth(const GrabObject& object) {
    const auto* collider = object.GetSceneObject().GetComponent<engine::Collider>();
    return collider ? collider->WorldBounds().size().z : 0.0f;
}

// Works on a copy of the properties, so the changed copy has to be written back. The controller is
// not checked here; Grab and Drop both do that before calling.
void CharacterGrabSystem::SetCheckRange(float range) {
    TPController* c = controller.Get();
    TPController::OnWallStopProperties wallStop = c->GetOnWallStopProperties();
    wallStop.SetCheckRange(range);
    c->SetOnWallStopProperties(wallStop);
}

void CharacterGrabSystem::Grab(GrabObject* object) {
    if (!object)
        return;
    grabObject = object;
    object->GetTransform().SetRotation(
        engine::Quaternion::LookRotation(GetTransform().Forward(), engine::Vector3::up));
    object->ConnectJoint(characterRigidbody.Get());
    // The old range is folded into the new one instead of being saved: 0.5 m with an object 0.6 m
    // deep becomes 2 * 0.5 + 0.6 = 1.6 m, and Drop solves this backwards as (1.6 - 0.6) * 0.5 =
    // 0.5 m. The two formulas must change together.
    if (TPController* c = controller.Get())
        SetCheckRange(2.0f * c->GetOnWallStopProperties().GetCheckRange() + Depth(*object));
    if (CharacterIKSystem* ik = characterIKSystem.Get()) {
        ik->SetLeftHandTarget(object->GetLeftHandIKTarget());
        ik->SetRightHandTarget(object->GetRightHandIKTarget());
    }
}

void CharacterGrabSystem::Drop() {
    GrabObject* object = grabObject.Get();
    if (!object) {
        grabObject = nullptr;
        return;
    }
    object->RemoveJoint();
    // Measured again: a carried object that has turned gives a different depth.
    if (TPController* c = controller.Get())
        SetCheckRange((c->GetOnWallStopProperties().GetCheckRange() - Depth(*object)) * 0.5f);
    if (CharacterIKSystem* ik = characterIKSystem.Get()) {
        ik->SetLeftHandTarget(nullptr);
        ik->SetRightHandTarget(nullptr);
    }
    grabObject = nullptr;
}

void CharacterGrabSystem::Describe(engine::TypeBuilder<CharacterGrabSystem>& type) {
    using G = CharacterGrabSystem;
    type.Setting("characterCamera", &G::characterCamera);
    type.Setting("detectionRange", &G::detectionRange).Unit("m").Range(0, 1000);
    type.Setting("mask", &G::mask);
    type.State("grabObject", &G::grabObject);
    type.State("controller", &G::controller);
    type.State("characterIKSystem", &G::characterIKSystem);
    type.State("characterRigidbody", &G::characterRigidbody);
    type.State("healthInterface", &G::healthInterface);
    type.Method("Grab", [](G& g, engine::Ref<GrabObject> object) { g.Grab(object.Get()); });
    type.Method("Drop", &G::Drop);
    type.Method("IsHolding", [](G& g) { return g.GetCurrentGrabObject() != nullptr; });
}

}  // namespace Tarnwick::Runtime
