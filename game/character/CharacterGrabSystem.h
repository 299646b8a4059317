#pragma once
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/character/CharacterIKSystem.h"
#include "game/character/GrabObject.h"
#include "game/character/IHealth.h"
#include "game/character/TPController.h"

namespace Tarnwick::Runtime {

// Lets the player pick up a loose object in front of the camera with "Grab" and carry it on a
// sprung hinge: the hands go to the object's handles (through the IK component) and the
// controller's wall probe grows by the object's depth, so the character stops before the object
// hits a wall. A second "Grab", death or a switched-off controller drops it.
class CharacterGrabSystem : public engine::Component {
public:
    void OnCreate() override;
    void OnFrame() override;

    // Takes hold of `grabObject` (nothing for null).
    virtual void Grab(GrabObject* grabObject);
    // Lets go of the held object (nothing when empty-handed).
    virtual void Drop();

    engine::Transform* GetCharacterCamera() const { return characterCamera.Get(); }
    void SetCharacterCamera(engine::Transform* value) { characterCamera = value; }
    float GetDetectionRange() const { return detectionRange; }
    void SetDetectionRange(float value) { detectionRange = value; }
    engine::LayerMask GetMask() const { return mask; }
    void SetMask(engine::LayerMask value) { mask = value; }

    GrabObject* GetCurrentGrabObject() const { return grabObject.Get(); }
    TPController* GetController() const { return controller.Get(); }
    CharacterIKSystem* GetCharacterIKSystem() const { return characterIKSystem.Get(); }
    engine::RigidBody* GetCharacterRigidbody() const { return characterRigidbody.Get(); }
    IHealth* GetHealthInterface() const { return healthInterface.Get(); }
    const engine::RaycastHit& GetRaycastHit() const { return raycastHit; }

    static void Describe(engine::TypeBuilder<CharacterGrabSystem>& type);

private:
    // Depth (z size) of the world-aligned bounds of the object's collider, m; 0 without one.
    static float Depth(const GrabObject& object);
    void SetCheckRange(float range);

    engine::Ref<engine::Transform> characterCamera;  // its forward ray selects the object
    float detectionRange = 2.0f;                     // m
    engine::LayerMask mask;                          // layers that can be picked up

    engine::Ref<GrabObject> grabObject;
    engine::Ref<TPController> controller;
    engine::Ref<CharacterIKSystem> characterIKSystem;
    engine::Ref<engine::RigidBody> characterRigidbody;
    engine::Ref<IHealth> healthInterface;
    engine::RaycastHit raycastHit;
};

}  // namespace Tarnwick::Runtime
