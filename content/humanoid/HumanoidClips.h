#pragma once
#include <memory>

#include "engine/animation/AnimationClip.h"

namespace content {

// The humanoid's clips, authored in code from a small body-pose model (leg flexion, knee bend,
// arm swing, lean) and baked into keyframes at 60 keys per second. The forwards and backwards
// gaits place the feet on footholds and solve the legs to them, so a planted foot stays put.
// Locomotion clips carry root motion (the hips travel steadily at the clip's speed); the rest play
// in place.
struct HumanoidClips {
    using Clip = std::shared_ptr<const engine::AnimationClip>;

    // Root speeds of the locomotion clips, metres per second. Walk, run and sprint match what the
    // character controller moves the body at for the "Speed" values they sit at in the
    // locomotion blend (0.5: 2.5 m/s x 0.5, 1: 3 m/s, 2: 4 m/s), so the planted feet do not slide;
    // backwards and sideways the same, but for the backwards run, kept a little slower.
    static constexpr float WALK_SPEED = 1.25f;
    static constexpr float RUN_SPEED = 3.0f;
    static constexpr float SPRINT_SPEED = 4.0f;
    static constexpr float BACK_WALK_SPEED = 1.25f;
    static constexpr float BACK_RUN_SPEED = 2.8f;
    static constexpr float STRAFE_WALK_SPEED = 1.25f;
    static constexpr float STRAFE_RUN_SPEED = 3.0f;
    static constexpr float CROUCH_WALK_SPEED = 1.0f;
    // Lengths of the get-up clips, seconds.
    static constexpr float FROM_BELLY_LENGTH = 2.2f;
    static constexpr float FROM_BACK_LENGTH = 2.8f;

    Clip idle, walk, run, sprint, walkBack, runBack;
    Clip strafeLeftWalk, strafeLeftRun, strafeRightWalk, strafeRightRun;
    Clip crouchIdle, crouchWalk, crouchWalkBack, crouchLeft, crouchRight;
    Clip rise, apex, fall, land;
    Clip jump, jumpMove;
    Clip fromBelly, fromBack;

    static HumanoidClips Build();
};

}  // namespace content
