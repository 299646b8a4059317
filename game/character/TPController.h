#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/scenefile/TypeBuilderFwd.h"
#include "game/character/IController.h"
#include "game/character/LocomotionType.h"
#include "game/character/TPCAnimatorHandler.h"

namespace Tarnwick::Runtime {

// Moves the player character: a humanoid with an Animator, a RigidBody (rotation frozen) and an
// upright CapsuleCollider on the same object, its position at the feet. Each frame it reads the
// move axes, decides ground contact, speed, direction and facing, jumps and crouches; after the
// animator has evaluated it drives the body's velocity. Two styles: strafe (faces the camera's
// yaw, signed speed and direction) and free (turns towards the input, always forwards).
class TPController : public engine::Component, public IController {
public:
    // Walk, run and sprint velocities, m/s.
    class Speed {
    public:
        constexpr Speed() = default;
        constexpr Speed(float walk, float run, float sprint)
            : walk(walk), run(run), sprint(sprint) {}

        float GetWalk() const { return walk; }
        void SetWalk(float value) { walk = value; }
        float GetRun() const { return run; }
        void SetRun(float value) { run = value; }
        float GetSprint() const { return sprint; }
        void SetSprint(float value) { sprint = value; }

        friend bool operator==(const Speed&, const Speed&) = default;
        static void Describe(engine::TypeBuilder<Speed>& type);

        static const Speed Zero;
        static const Speed Stay;
        static const Speed Crouch;

        float walk = 0.0f;
        float run = 0.0f;
        float sprint = 0.0f;
    };

    // The forward probe that stops the character in front of a wall.
    class OnWallStopProperties {
    public:
        constexpr OnWallStopProperties() = default;
        constexpr OnWallStopProperties(float checkRange, float angle, bool checkConditions,
                                       engine::LayerMask mask)
            : checkRange(checkRange),
              angle(angle),
              checkConditions(checkConditions),
              wallLayer(mask) {}

        // Probe length, m.
        float GetCheckRange() const { return checkRange; }
        void SetCheckRange(float value) { checkRange = value; }
        // Largest |reflection angle - 180| (degrees) that still stops: 70 stops when the wall is
        // met within 35 degrees of head-on.
        float GetAngle() const { return angle; }
        void SetAngle(float value) { angle = value; }
        bool CheckConditions() const { return checkConditions; }
        void CheckConditions(bool value) { checkConditions = value; }
        engine::LayerMask GetWallLayer() const { return wallLayer; }
        void SetWallLayer(engine::LayerMask value) { wallLayer = value; }
        // angle <= the stored angle.
        bool CheckAngle(float value) const { return value <= angle; }

        friend bool operator==(const OnWallStopProperties&, const OnWallStopProperties&) = default;
        static void Describe(engine::TypeBuilder<OnWallStopProperties>& type);

        static const OnWallStopProperties Default;

        float checkRange = 0.0f;
        float angle = 0.0f;
        bool checkConditions = false;
        engine::LayerMask wallLayer;
    };

    TARNWICK_MEMBER_ENUM(SprintDirection, std::int32_t, Free = 0, Forward = 1, ForwardWithSide = 2)

    static constexpr std::string_view JUMP_STATE = "Jump";
    static constexpr std::string_view JUMP_IN_MOVE_STATE = "JumpMove";
    static inline const int JumpStateHash = engine::Animator::StringToHash(JUMP_STATE);
    static inline const int JumpInMoveStateHash =
        engine::Animator::StringToHash(JUMP_IN_MOVE_STATE);

    // Names of the three friction materials.
    static constexpr std::string_view FRICTION_PHYSICS = "FrictionPhysics";
    static constexpr std::string_view MAX_FRICTION_PHYSICS = "MaxFrictionPhysics";
    static constexpr std::string_view SLIPPY_PHYSICS = "SlippyPhysics";

    TPController();
    ~TPController() override;

    // Settings, run-time state and operations by name (scene files, probes, the inspector).
    static void Describe(engine::TypeBuilder<TPController>& type);

    // --- IController ----------------------------------------------------------------------------
    float GetDirection() const override { return direction; }
    float GetSpeed() const override { return speed; }
    float GetGroundDistance() const override { return groundDistance; }
    float GetMoveAmount() const override;
    int GetRawMoveAmount() const override { return GetMoveAmount() > 0.0f ? 1 : 0; }
    float GetVerticalVelocity() const override { return verticalVelocity; }
    bool LocomotionTypeIs(LocomotionType value) const override { return locomotionType == value; }
    bool IsJumping() const override { return isJumping; }
    bool IsSprinting() const override { return isSprinting; }
    bool IsCrouching() const override { return isCrouching; }
    bool IsGrounded() const override { return isGrounded; }
    bool IsSliding() const override { return isSliding; }
    engine::Vector3 GetVelocity() const override;
    void SetColliderHeight(float height) override { colliderHeight = height; }
    float GetColliderHeight() const override { return colliderHeight; }
    engine::LayerMask GetGroundLayer() const override { return groundLayer; }
    void SetGroundLayer(engine::LayerMask value) { groundLayer = value; }
    // Off: the body turns kinematic with zero velocity and the animator parameters are reset;
    // the frame loop and the physics-step work stop. On: the body is dynamic again.
    void Enabled(bool enabled) override;
    bool Enabled() const override { return engine::Component::Enabled(); }

    // --- Engine hooks ---------------------------------------------------------------------------
    void OnCreate() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnAfterAnimation() override;

    // --- Locomotion -----------------------------------------------------------------------------
    // Drives the body towards `velocity` (m/s, the walk/run/sprint value chosen after animation)
    // along the current speed and direction, or by the animator's root displacement.
    virtual void ControlSpeed(float velocity);
    virtual void Jump();
    // True while a step ahead is being climbed (the body's velocity is set to climb it).
    virtual bool StepOffset();
    // Turns the yaw towards `target` at strafeRotationSpeed (scripted aiming).
    virtual void RotateToTarget(engine::Transform* target);
    // Desired move direction from the move axes, in the frame of `referenceTransform` (the
    // camera) or in world axes when it is null.
    virtual void UpdateTargetDirection(engine::Transform* referenceTransform);
    // Turns the yaw towards the reference's yaw, one physics step's worth.
    virtual void RotateWithAnotherTransform(engine::Transform* referenceTransform);
    virtual void AirControlProcessing();

    bool IsSprintDirection() const;
    bool CrouchSprintConditions() const { return !isCrouching || crouchSprint; }
    bool OnWallStopConditions() const;
    bool AirControllConditions() const { return airControl || isGrounded; }
    bool GetJumpFwdCondition() const;

    void CheckGround();
    void CheckGroundDistance();
    // Degrees between the last ground probe's normal and world up.
    float GroundAngle() const;
    void AirUpdate();
    void CreatePhysicMaterial();
    // Centre of the collider's world bounds.
    engine::Vector3 GetPlayerCenter() const;

    engine::Transform& GetCharacterTransform() const { return GetTransform(); }
    engine::Animator* GetAnimator() const { return animator.Get(); }
    engine::RigidBody* GetRigidbody() const { return characterRigidbody.Get(); }
    engine::CapsuleCollider* GetCapsuleCollider() const { return capsuleCollider.Get(); }
    TPCAnimatorHandler* GetAnimatorHandler() const { return animatorHandler.get(); }
    void SetAnimatorHandler(std::unique_ptr<TPCAnimatorHandler> value) {
        animatorHandler = std::move(value);
    }
    const std::shared_ptr<engine::PhysicMaterial>& GetMaxFrictionPhysics() const {
        return maxFrictionPhysics;
    }
    const std::shared_ptr<engine::PhysicMaterial>& GetFrictionPhysics() const {
        return frictionPhysics;
    }
    const std::shared_ptr<engine::PhysicMaterial>& GetSlippyPhysics() const {
        return slippyPhysics;
    }
    const engine::RaycastHit& GetGroundHit() const { return groundHit; }
    const engine::Vector3& GetTargetDirection() const { return targetDirection; }
    const engine::Quaternion& GetTargetRotation() const { return targetRotation; }
    const engine::Quaternion& GetFreeRotation() const { return freeRotation; }
    // The last velocity given to ControlSpeed, m/s.
    float GetControlVelocity() const { return velocity; }
    float GetVertical() const { return vertical; }
    float GetHorizontal() const { return horizontal; }

    // --- Settings -------------------------------------------------------------------------------
    LocomotionType GetLocomotionType() const { return locomotionType; }
    void SetLocomotionType(LocomotionType value) { locomotionType = value; }
    SprintDirection GetSprintDirection() const { return sprintDirection; }
    void SetSprintDirection(SprintDirection value) { sprintDirection = value; }
    const Speed& GetFreeSpeed() const { return freeSpeed; }
    void SetFreeSpeed(const Speed& value) { freeSpeed = value; }
    const Speed& GetFreeCrouchSpeed() const { return freeCrouchSpeed; }
    void SetFreeCrouchSpeed(const Speed& value) { freeCrouchSpeed = value; }
    const Speed& GetStrafeSpeed() const { return strafeSpeed; }
    void SetStrafeSpeed(const Speed& value) { strafeSpeed = value; }
    const Speed& GetStrafeCrouchSpeed() const { return strafeCrouchSpeed; }
    void SetStrafeCrouchSpeed(const Speed& value) { strafeCrouchSpeed = value; }
    float GetFreeRotationSpeed() const { return freeRotationSpeed; }
    void SetFreeRotationSpeed(float value) { freeRotationSpeed = value; }
    float GetStrafeRotationSpeed() const { return strafeRotationSpeed; }
    void SetStrafeRotationSpeed(float value) { strafeRotationSpeed = value; }
    bool RootMotion() const { return rootMotion; }
    void RootMotion(bool value) { rootMotion = value; }
    bool KeepDirection() const { return keepDirection; }
    void KeepDirection(bool value) { keepDirection = value; }
    float GetCrouchAmplitude() const { return crouchAmplitude; }
    void SetCrouchAmplitude(float value) { crouchAmplitude = value; }
    float GetCrouchRate() const { return crouchRate; }
    void SetCrouchRate(float value) { crouchRate = value; }
    bool CrouchSprint() const { return crouchSprint; }
    void CrouchSprint(bool value) { crouchSprint = value; }
    const OnWallStopProperties& GetOnWallStopProperties() const { return onWallStopProperties; }
    void SetOnWallStopProperties(const OnWallStopProperties& value) {
        onWallStopProperties = value;
    }
    bool AirControl() const { return airControl; }
    void AirControl(bool value) { airControl = value; }
    float GetJumpTimer() const { return jumpTimer; }
    void SetJumpTimer(float value) { jumpTimer = value; }
    float GetJumpForwardImpulse() const { return airValue; }
    void SetJumpForwardImpulse(float value) { airValue = value; }
    float GetJumpHeight() const { return jumpHeight; }
    void SetJumpHeight(float value) { jumpHeight = value; }
    float GetStepOffsetEnd() const { return stepOffsetEnd; }
    void SetStepOffsetEnd(float value) { stepOffsetEnd = value; }
    float GetStepOffsetStart() const { return stepOffsetStart; }
    void SetStepOffsetStart(float value) { stepOffsetStart = value; }
    float GetStepSmooth() const { return stepSmooth; }
    void SetStepSmooth(float value) { stepSmooth = value; }
    float GetSlopeLimit() const { return slopeLimit; }
    void SetSlopeLimit(float value) { slopeLimit = value; }
    float GetSlidingSpeed() const { return slidingSpeed; }
    void SetSlidingSpeed(float value) { slidingSpeed = value; }
    float GetExtraGravity() const { return extraGravity; }
    void SetExtraGravity(float value) { extraGravity = value; }
    float GetGroundMinDistance() const { return groundMinDistance; }
    void SetGroundMinDistance(float value) { groundMinDistance = value; }
    float GetGroundMaxDistance() const { return groundMaxDistance; }
    void SetGroundMaxDistance(float value) { groundMaxDistance = value; }

    // One physics step of strafe movement (faces the camera's yaw) / free movement (turns
    // towards the input).
    virtual void StrafeMovement();
    virtual void FreeMovement();

protected:
    virtual void ReadInput();
    virtual void CrouchProcessing();
    virtual void Sliding();

private:
    // The four sprint conditions: full move amount, "Sprint" held, direction, crouch rule.
    bool SprintRequest() const;
    void SetBodyVelocity(const engine::Vector3& value);

    // Settings.
    LocomotionType locomotionType = LocomotionType::Strafe;
    SprintDirection sprintDirection = SprintDirection::ForwardWithSide;
    float freeRotationSpeed = 10.0f;    // interpolation factor per second
    float strafeRotationSpeed = 10.0f;  // interpolation factor per second
    bool rootMotion = false;
    bool keepDirection = false;
    Speed freeSpeed = Speed::Stay;
    Speed freeCrouchSpeed = Speed::Crouch;
    Speed strafeSpeed = Speed::Stay;
    Speed strafeCrouchSpeed = Speed::Crouch;
    float crouchAmplitude = 0.67f;  // crouched height / standing height, used within [0.05, 1]
    static constexpr float MIN_CROUCH_AMPLITUDE = 0.05f;
    float crouchRate = 5.0f;  // interpolation factor per second
    bool crouchSprint = false;
    OnWallStopProperties onWallStopProperties = OnWallStopProperties::Default;
    bool airControl = true;
    float jumpTimer = 0.3f;         // s
    float airValue = 3.0f;          // m/s
    float jumpHeight = 4.0f;        // m/s upwards while the jump lasts
    float stepOffsetEnd = 0.45f;    // m
    float stepOffsetStart = 0.05f;  // m
    float stepSmooth = 4.0f;
    float slopeLimit = 45.0f;           // degrees
    float slidingSpeed = 1.0f;          // m/s per degree above the limit
    float extraGravity = -10.0f;        // m/s^2
    engine::LayerMask groundLayer{1u};  // layer 0
    float groundMinDistance = 0.2f;     // m
    float groundMaxDistance = 0.5f;     // m
    std::unique_ptr<TPCAnimatorHandler> animatorHandler;

    // Run-time state.
    bool isGrounded = false;
    bool isJumping = false;
    bool isSprinting = false;
    bool isCrouching = false;
    bool isSliding = false;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::RigidBody> characterRigidbody;
    std::shared_ptr<engine::PhysicMaterial> maxFrictionPhysics;
    std::shared_ptr<engine::PhysicMaterial> frictionPhysics;
    std::shared_ptr<engine::PhysicMaterial> slippyPhysics;
    engine::Ref<engine::CapsuleCollider> capsuleCollider;
    float speed = 0.0f;
    float direction = 0.0f;
    float velocity = 0.0f;
    float verticalVelocity = 0.0f;
    float vertical = 0.0f;
    float horizontal = 0.0f;
    engine::RaycastHit groundHit;
    engine::Vector3 targetDirection;
    engine::Quaternion targetRotation;
    engine::Quaternion freeRotation;
    float groundDistance = 0.0f;
    float jumpCounter = 0.0f;
    float colliderHeight = 0.0f;
    float wasColliderCenter = 0.0f;
    // Reused by the forward probe of air control; reserved at creation.
    static constexpr std::size_t JUMP_FWD_HIT_CAPACITY = 16;
    mutable std::vector<engine::RaycastHit> jumpFwdHits;
};

inline const TPController::Speed TPController::Speed::Zero{0.0f, 0.0f, 0.0f};
inline const TPController::Speed TPController::Speed::Stay{2.5f, 3.0f, 4.0f};
inline const TPController::Speed TPController::Speed::Crouch{1.5f, 2.5f, 3.0f};
inline const TPController::OnWallStopProperties TPController::OnWallStopProperties::Default{
    0.5f, 70.0f, true, engine::LayerMask{1u}};

}  // namespace Tarnwick::Runtime

template <>
struct std::hash<Tarnwick::Runtime::TPController::Speed> {
    std::size_t operator()(const Tarnwick::Runtime::TPController::Speed& s) const noexcept {
        std::size_t h = 0;
        for (float f : {s.walk, s.run, s.sprint})
            h ^= std::hash<float>{}(f + 0.0f) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    }
};

template <>
struct std::hash<Tarnwick::Runtime::TPController::OnWallStopProperties> {
    std::size_t operator()(
        const Tarnwick::Runtime::TPController::OnWallStopProperties& p) const noexcept {
        std::size_t h = std::hash<float>{}(p.checkRange + 0.0f);
        h ^= std::hash<float>{}(p.angle + 0.0f) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= std::hash<bool>{}(p.checkConditions) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h ^= std::hash<std::uint32_t>{}(p.wallLayer.value) + 0x9e3779b97f4a7c15ull + (h << 6) +
             (h >> 2);
        return h;
    }
};
