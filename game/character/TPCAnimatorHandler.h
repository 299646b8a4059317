#pragma once
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace Tarnwick::Runtime {

class IController;
class TPController;

// Feeds the controller's motion values to the animator every frame and, after the animator has
// evaluated, turns the character by the animation's root rotation and picks the velocity (walk,
// run or sprint) the controller drives the body with. Owned by the controller.
class TPCAnimatorHandler {
public:
    static constexpr std::string_view SPEED = "Speed";
    static constexpr std::string_view DIRECTION = "Direction";
    static constexpr std::string_view GROUND_DISTANCE = "GroundDistance";
    static constexpr std::string_view MOVE_AMOUNT = "MoveAmount";
    static constexpr std::string_view VERTICAL_VELOCITY = "VerticalVelocity";
    static constexpr std::string_view IS_GROUNDED = "IsGrounded";
    static constexpr std::string_view IS_CROUCHING = "IsCrouching";

    static inline const int SpeedHash = engine::Animator::StringToHash(SPEED);
    static inline const int DirectionHash = engine::Animator::StringToHash(DIRECTION);
    static inline const int GroundDistanceHash = engine::Animator::StringToHash(GROUND_DISTANCE);
    static inline const int MoveAmountHash = engine::Animator::StringToHash(MOVE_AMOUNT);
    static inline const int VerticalVelocityHash =
        engine::Animator::StringToHash(VERTICAL_VELOCITY);
    static inline const int IsGroundedHash = engine::Animator::StringToHash(IS_GROUNDED);
    static inline const int IsCrouchingHash = engine::Animator::StringToHash(IS_CROUCHING);

    // Seconds the damped parameters take to follow their value.
    static constexpr float DAMP_TIME = 0.1f;

    virtual ~TPCAnimatorHandler() = default;

    // Stores the character's animator, transform and controller (called once at creation).
    virtual void Initialize(engine::Animator* animator, engine::Transform* transform,
                            TPController* controller);
    // Writes the seven parameters from the controller (last step of its frame loop).
    virtual void Update();
    // After the animator's evaluation: root rotation, velocity choice, ControlSpeed. Grounded
    // only; in the air the body keeps its physics velocity.
    virtual void AnimatorMove();
    // Zeroes "Speed", "Direction", "VerticalVelocity" and "MoveAmount" at once.
    void ResetParameters();

    engine::Animator* GetAnimator() const { return animator.Get(); }
    engine::Transform* GetTransform() const { return transform.Get(); }
    IController* GetController() const;

private:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> transform;
    engine::Ref<TPController> controller;
};

}  // namespace Tarnwick::Runtime
