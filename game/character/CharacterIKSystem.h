#pragma once
#include "engine/animation/Animator.h"
#include "engine/animation/AvatarIKGoal.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/scenefile/TypeRegistry.h"
#include "game/character/IController.h"

namespace Tarnwick::Runtime {

// Sits next to TPController on the character. In the animator's IK pass it plants both feet on
// the ground below them (one line cast per foot), turns head and body towards `lookTarget` and
// puts the hands on the two hand targets (set by grabbing). Each frame, while the character
// stands still on uneven ground, it shortens the controller's standing collider by the height
// difference of the feet so that the lower foot can reach the ground. While it moves, feet are
// only ever lifted to the ground, not pulled down to it (a swinging foot stays in the air).
class CharacterIKSystem : public engine::Component {
public:
    // --- Engine hooks ---------------------------------------------------------------------------
    void OnCreate() override;
    void OnFrame() override;
    void OnIKPass(int layerIndex) override;

    // --- Computations ---------------------------------------------------------------------------
    // Probe length factor: 1 / (horizontal body speed + 0.8); 1.25 standing, 0.2 at 4.2 m/s.
    float GetStateBasedLegDistance() const;
    // Length of `velocity` with its vertical part removed, m/s.
    static float GetPlaneSpeed(const engine::Vector3& velocity);
    // The ground's tilt under the hit, keeping the foot bone's animated heading.
    engine::Quaternion GetFootRotation(const engine::Transform& foot,
                                       const engine::RaycastHit& hit) const;
    // The hit point raised by footOffset.
    engine::Vector3 GetFootPosition(const engine::RaycastHit& hit) const;
    // Start and end of the foot's ground probe around the animated foot position.
    engine::Vector3 GetFootOrigin(const engine::Vector3& footPosition) const;
    engine::Vector3 GetFootTarget(const engine::Vector3& footPosition) const;
    // |leftFootY - rightFootY|, m.
    float GetFootDelta() const;

    // --- Settings -------------------------------------------------------------------------------
    engine::Transform* GetLeftFoot() const { return leftFoot.Get(); }
    void SetLeftFoot(engine::Transform* value) { leftFoot = value; }
    engine::Transform* GetRightFoot() const { return rightFoot.Get(); }
    void SetRightFoot(engine::Transform* value) { rightFoot = value; }
    engine::LayerMask GetGroundLayer() const { return groundLayer; }
    void SetGroundLayer(engine::LayerMask value) { groundLayer = value; }
    float GetFootOffset() const { return footOffset; }
    void SetFootOffset(float value) { footOffset = value; }
    float GetDeltaAmplifier() const { return deltaAmplifier; }
    void SetDeltaAmplifier(float value) { deltaAmplifier = value; }
    float GetColliderSmooth() const { return colliderSmooth; }
    void SetColliderSmooth(float value) { colliderSmooth = value; }
    bool ProcessFootRotation() const { return processFootRotation; }
    void ProcessFootRotation(bool value) { processFootRotation = value; }
    engine::Transform* GetLookTarget() const { return lookTarget.Get(); }
    void SetLookTarget(engine::Transform* value) { lookTarget = value; }
    float GetLookWeight() const { return weight; }
    void SetLookWeight(float value) { weight = value; }
    float GetBodyWeight() const { return bodyWeight; }
    void SetBodyWeight(float value) { bodyWeight = value; }
    float GetHeadWeight() const { return headWeight; }
    void SetHeadWeight(float value) { headWeight = value; }
    float GetEyesWeight() const { return eyesWeight; }
    void SetEyesWeight(float value) { eyesWeight = value; }
    float GetClampWeight() const { return clampWeight; }
    void SetClampWeight(float value) { clampWeight = value; }
    engine::Transform* GetLeftHandTarget() const { return leftHandTarget.Get(); }
    void SetLeftHandTarget(engine::Transform* value) { leftHandTarget = value; }
    engine::Transform* GetRightHandTarget() const { return rightHandTarget.Get(); }
    void SetRightHandTarget(engine::Transform* value) { rightHandTarget = value; }
    float GetHandIKSmooth() const { return handIKSmooth; }
    void SetHandIKSmooth(float value) { handIKSmooth = value; }
    bool IKIsActive() const { return ikIsActive; }
    void IKIsActive(bool value) { ikIsActive = value; }

    // --- References and state
    // ---------------------------------------------------------------------
    engine::Animator* GetAnimator() const { return animator.Get(); }
    IController* GetControllerInterface() const { return controller.Get(); }
    engine::RigidBody* GetCharacterRigidbody() const { return characterRigidbody.Get(); }
    float GetLeftFootY() const { return leftFootY; }
    float GetRightFootY() const { return rightFootY; }
    float GetCacheColliderHeight() const { return cacheColliderHeight; }
    float GetLegDistance() const { return legDistance; }
    float GetHandWeight() const { return handWeight; }

    static void Describe(engine::TypeBuilder<CharacterIKSystem>& type);

protected:
    void SetAnimator(engine::Animator* value) { animator = value; }
    void SetControllerInterface(IController* value) { controller = value; }
    void SetCharacterRigidbody(engine::RigidBody* value) { characterRigidbody = value; }

    virtual void FootIKProcessing();
    virtual void UpperBodyIKProcessing();
    virtual void HandsIKProcessing();
    virtual void HandleColliderOffset();

private:
    // Horizontal body speed (m/s) below which the character counts as standing.
    static constexpr float STANDING_SPEED = 0.1f;
    // Height difference of the feet (m) below which the standing collider keeps its height.
    static constexpr float FOOT_DELTA_DEADBAND = 0.02f;
    bool IsMoving() const;
    // One foot: probe below the animated bone and, on a hit, set the goal and remember its height.
    void PlaceFoot(engine::Transform* foot, engine::AvatarIKGoal goal, float& footY);
    void PlaceHand(engine::Transform* target, engine::AvatarIKGoal goal);

    // Settings.
    engine::Ref<engine::Transform> leftFoot;
    engine::Ref<engine::Transform> rightFoot;
    engine::LayerMask groundLayer{1u};  // layer 0
    float footOffset = 0.125f;          // m above the hit point
    float deltaAmplifier = 1.75f;       // m of collider per m of foot height difference
    float colliderSmooth = 17.5f;       // kept for designers; nothing reads it
    bool processFootRotation = false;
    engine::Ref<engine::Transform> lookTarget;
    float weight = 1.0f;
    float bodyWeight = 1.0f;
    float headWeight = 1.0f;
    float eyesWeight = 1.0f;
    float clampWeight = 1.0f;
    engine::Ref<engine::Transform> leftHandTarget;
    engine::Ref<engine::Transform> rightHandTarget;
    float handIKSmooth = 7.0f;  // blend rate of the hand weight, per second
    bool ikIsActive = true;

    // Run-time state.
    engine::Ref<engine::Animator> animator;
    engine::Ref<IController> controller;
    engine::Ref<engine::RigidBody> characterRigidbody;
    float leftFootY = 0.0f;            // m, world height of the last left foot target
    float rightFootY = 0.0f;           // m
    float cacheColliderHeight = 0.0f;  // m, the capsule's height at creation
    float legDistance = 0.0f;
    float handWeight = 0.0f;
};

}  // namespace Tarnwick::Runtime
