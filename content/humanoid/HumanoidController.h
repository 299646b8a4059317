#pragma once
#include <memory>

#include "content/humanoid/HumanoidClips.h"
#include "engine/animation/AnimatorController.h"

namespace content {

// The humanoid's animator controller: one layer ("Base Layer", with an IK pass) holding the
// grounded locomotion blend (by "Direction" and "Speed"), its crouched twin, the airborne blend
// (by "VerticalVelocity") with a landing, the two jump states and the two get-up states.
struct HumanoidController {
    static constexpr const char* BASE_LAYER = "Base Layer";
    // Parameters.
    static constexpr const char* SPEED = "Speed";
    static constexpr const char* DIRECTION = "Direction";
    static constexpr const char* GROUND_DISTANCE = "GroundDistance";
    static constexpr const char* VERTICAL_VELOCITY = "VerticalVelocity";
    static constexpr const char* MOVE_AMOUNT = "MoveAmount";
    static constexpr const char* IS_GROUNDED = "IsGrounded";
    static constexpr const char* IS_CROUCHING = "IsCrouching";
    // States.
    static constexpr const char* LOCOMOTION = "Locomotion";
    static constexpr const char* CROUCH = "Crouch";
    static constexpr const char* AIRBORNE = "Airborne";
    static constexpr const char* LAND = "Land";
    static constexpr const char* JUMP = "Jump";
    static constexpr const char* JUMP_MOVE = "JumpMove";
    static constexpr const char* FROM_BELLY = "FromBelly";
    static constexpr const char* FROM_BACK = "FromBack";

    // Height above the ground (m) from which an ungrounded character counts as airborne.
    static constexpr float AIRBORNE_GROUND_DISTANCE = 0.3f;

    static std::shared_ptr<engine::AnimatorController> Build(const HumanoidClips& clips);
    static std::shared_ptr<engine::AnimatorController> Build();
};

}  // namespace content
