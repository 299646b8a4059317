#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "game/body/RigidbodyComponent.h"
#include "game/body/TransformComponent.h"
#include "game/camera/TPCamera.h"
#include "game/character/IRagdoll.h"

namespace engine {
class Animator;
class Collider;
class RigidBody;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Tarnwick::Runtime {

class IController;

// Turns the animated humanoid into a physical ragdoll and back, on the character's root. While
// animated, every ragdoll body is kinematic and its collider a trigger. A fall (vertical speed at
// or above relativeVelocityLimit), a hard collision of the character's collider, or the health
// component (death) throws it: the animator, the controller and the character's collider go off,
// the bodies go dynamic with the character's velocity, and the camera follows the hips. When the
// hips have come to rest and standDelay has passed since the entry, the root is moved under the
// body, a get-up state for back or belly is played and every bone blends from the ragdoll pose
// into the animation over 0.5 s; the controller stays off until the get-up's stand time is over.
//
// Needs a humanoid animator with hips, upper legs and head, a rigid body on the hips, and the
// controller on the same object. A humanoid missing any of these gets one error naming the
// object and what is missing, and stays animated. The camera is optional: without one (set, or a
// TPCamera that follows this character) nothing follows the body.
class AdaptiveRagdollSystem : public engine::Component, public IRagdoll {
public:
    enum class RagdollState : std::int32_t {
        Animated = 0,            // animator drives the body; bodies kinematic
        WaitStablePosition = 1,  // physical; gets up once the hips are at rest
        Ragdolled = 2,           // physical until told otherwise
        BlendToAnim = 3,         // animator back on; blending from the ragdoll pose
    };

    static constexpr float RAGDOLL_TO_ANIMATION_BLEND_TIME = 0.5f;  // s
    static constexpr float AIR_SPEED = 5.0f;          // scale of AddExtraMove (divided by 100)
    static constexpr float JOINT_EASING_TIME = 0.3f;  // s
    static constexpr float REST_SPEED = 0.1f;         // m/s of the hips counted as at rest

    AdaptiveRagdollSystem();
    ~AdaptiveRagdollSystem() override;

    // IRagdoll.
    // The first hit along the ray on the character's own body (not the root itself).
    bool Raycast(const engine::Ray& ray, engine::RaycastHit& hit, float distance) final;
    // While physical: adds (move.x, 0, move.z) x AIR_SPEED / 100 m/s to every body.
    void AddExtraMove(engine::Vector3 move) final;
    bool IsRagdolled() const final;
    // true: RagdollIn (held); false: RagdollOut (gets up once at rest).
    void IsRagdolled(bool value) final;
    // The hips body's velocity in Ragdolled, else the controller's (m/s).
    engine::Vector3 GetVelocity() const final;
    engine::Transform* GetHipsTransform() const final { return hipsTransform.Get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Switches the character's own collider, if there is one: off, it is a trigger that stops
    // nothing (the ragdoll's bodies pass through it).
    void CharacterColliderEnabled(bool enabled);
    // The camera follows the body (cameraTarget, else the hips) unless the body is physical;
    // then the root.
    void AutoUpdateTarget();
    void ComponentsToDisableState(bool enabled);

    float GetRelativeVelocitLimit() const { return relativeVelocityLimit; }
    void SetRelativeVelocityLimit(float value) { relativeVelocityLimit = value; }
    float GetStandDelay() const { return standDelay; }
    void SetStandDelay(float value) { standDelay = value; }
    // The state names; setting one does not recompute its hash.
    const std::string& GetAnimationGetUpFromBelly() const { return getUpFromBellyStateName; }
    void SetAnimationGetUpFromBelly(std::string value) {
        getUpFromBellyStateName = std::move(value);
    }
    const std::string& GetAnimationGetUpFromBack() const { return getUpFromBackStateName; }
    void SetAnimationGetUpFromBack(std::string value) { getUpFromBackStateName = std::move(value); }
    void SetHipsTransform(engine::Transform* value) { hipsTransform.Reset(value); }
    engine::RigidBody* GetHipsRigidbody() const { return hipsRigidbody.Get(); }
    void SetHipsRigidbody(engine::RigidBody* value) { hipsRigidbody.Reset(value); }
    float GetBellyStandTime() const { return bellyStandTime; }
    void SetBellyStandTime(float value) { bellyStandTime = value; }
    float GetBackStandTime() const { return backStandTime; }
    void SetBackStandTime(float value) { backStandTime = value; }
    float GetRagdollingEndTime() const { return ragdollingEndTime; }
    const engine::Vector3& GetStoredHipsPosition() const { return storedHipsPosition; }
    void SetStoredHipsPosition(const engine::Vector3& v) { storedHipsPosition = v; }
    const engine::Vector3& GetStoredHipsPositionPrivAnim() const {
        return storedHipsPositionPrivAnim;
    }
    void SetStoredHipsPositionPrivAnim(const engine::Vector3& v) { storedHipsPositionPrivAnim = v; }
    const engine::Vector3& GetStoredHipsPositionPrivBlend() const {
        return storedHipsPositionPrivBlend;
    }
    void SetStoredHipsPositionPrivBlend(const engine::Vector3& v) {
        storedHipsPositionPrivBlend = v;
    }
    engine::Animator* GetAnimator() const { return animator.Get(); }
    IController* GetControllerInterface() const;
    TPCamera* GetCameraSystem() const { return cameraSystem.Get(); }
    void SetCameraSystem(TPCamera* value) { cameraSystem.Reset(value); }
    engine::Transform* GetCameraTarget() const { return cameraTarget.Get(); }
    void SetCameraTarget(engine::Transform* value) { cameraTarget.Reset(value); }
    engine::Collider* GetCharacterCollider() const { return characterCollider.Get(); }
    void SetCharacterCollider(engine::Collider* value) { characterCollider.Reset(value); }
    const std::vector<engine::Ref<engine::Component>>& GetComponentsToDisable() const {
        return componentsToDisable;
    }
    void SetComponentsToDisable(std::vector<engine::Ref<engine::Component>> value) {
        componentsToDisable = std::move(value);
    }

    RagdollState GetRagdollState() const { return ragdollState; }
    float GetTimeCache() const { return timeCache; }
    const std::vector<RigidbodyComponent>& GetRigidbodyComponents() const {
        return rigidbodyComponents;
    }
    const std::vector<TransformComponent>& GetTransformComponents() const {
        return transformComponents;
    }
    // Whether the body lies on its back now (which get-up it would play).
    bool LiesOnBack() const { return usable && CheckIfLieOnBack(); }
    // False when the humanoid lacks what the ragdoll needs (it then stays animated).
    bool IsUsable() const { return usable; }

    static void Describe(engine::TypeBuilder<AdaptiveRagdollSystem>& type);

protected:
    virtual void RagdollIn();
    virtual void RagdollOut();
    virtual void GetUp();
    // Height of the floor under the hips relative to the root, or currentY without a floor.
    float GetDistanceToFloor(float currentY);
    // Moves the root by shiftPos and turns it to the body's direction; the body stays put.
    void MoveNodeWithoutChildren(engine::Vector3 shiftPos);
    bool CheckIfLieOnBack() const;
    // Horizontal direction the character will face after the get-up.
    engine::Vector3 GetRagdollDirection() const;
    void ApplyVelocity(engine::Vector3 predieVelocity);
    void ActivateRagdollParts(bool activate);

private:
    // Settings.
    float relativeVelocityLimit = 10.0f;  // m/s
    float standDelay = 1.5f;              // s from the entry
    std::string getUpFromBellyStateName = "FromBelly";
    std::string getUpFromBackStateName = "FromBack";
    float bellyStandTime = 2.2f;  // s
    float backStandTime = 2.8f;   // s
    engine::Ref<TPCamera> cameraSystem;
    engine::Ref<engine::Transform> cameraTarget;
    std::vector<engine::Ref<engine::Component>> componentsToDisable;

    // Working state.
    int getUpFromBellyStateHash = 0;
    int getUpFromBackStateHash = 0;
    float timeCache = 0.0f;          // game time of the entry; after a get-up, when moving is ok
    float ragdollingEndTime = 0.0f;  // game time the last get-up began
    RagdollState ragdollState = RagdollState::Animated;
    engine::Ref<engine::Transform> hipsTransform;
    engine::Ref<engine::RigidBody> hipsRigidbody;
    engine::Ref<engine::Transform> leftUpperLeg, rightUpperLeg, head;
    engine::Vector3 storedHipsPosition;
    engine::Vector3 storedHipsPositionPrivAnim;
    engine::Vector3 storedHipsPositionPrivBlend;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Collider> characterCollider;
    engine::Ref<engine::Component> controllerComponent;
    IController* controller = nullptr;
    std::vector<RigidbodyComponent> rigidbodyComponents;
    std::vector<TransformComponent> transformComponents;
    std::vector<engine::RaycastHit> hits;  // reused by the casts
    bool usable = false;
    // True while the controller is off because of the ragdoll (entry until the stand time).
    bool controllerHeldOff_ = false;
    bool cameraLookedUp = false;
    // The camera frames the body low from the entry until the character may move again.
    bool cameraFramesBody_ = false;

    bool IsReadyToMove() const;
    // The joint easing: started for each body when the ragdoll is activated, stepped once per
    // frame (and finished in the next physics step) by this component. A stepped state on the
    // record rather than a coroutine, so that entering the ragdoll allocates nothing.
    void FixTransformAndEnableJoint(RigidbodyComponent& joint);
    void StepJointEasing(RigidbodyComponent& joint, float dt);
    void WriteEasing(RigidbodyComponent& joint, float t);
    void FinishJointEasing(RigidbodyComponent& joint);
    void Blend();
    float Now() const;
    void FindCamera();
};

}  // namespace Tarnwick::Runtime
