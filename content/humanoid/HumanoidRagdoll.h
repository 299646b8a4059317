#pragma once
#include <array>

#include "content/humanoid/HumanoidLook.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"

namespace content {

// One body of the prepared ragdoll: its bone, its share of the character's mass, its collider in
// the bone's frame, and the limits of the character joint to its parent body, in degrees. The
// joint axis is the bone's side axis (+X), so the twist range is the bend: positive swings a
// hanging limb backwards (a knee folding), negative forwards (a hip or elbow folding). Swing 1
// turns about the forward axis (sideways, symmetric), swing 2 about the bone's own length.
struct RagdollBodyLayout {
    engine::HumanBodyBones bone;
    engine::HumanBodyBones parent;  // LastBone: none (the hips)
    float massShare;                // fraction of the character's mass
    PrimitiveShape shape;           // Box, Capsule (radius, height, radius) or Sphere (radius)
    engine::Vector3 size;
    engine::Vector3 centre;
    float lowTwist, highTwist, swing1, swing2;
};

struct HumanoidRagdoll {
    static constexpr int BODY_COUNT = 11;
    static const std::array<RagdollBodyLayout, BODY_COUNT>& Layout();

    // The character's own body on the root: a rigid body of `mass` kg with its rotation frozen
    // and an upright capsule collider (height 1.8, radius 0.3, centre 0.9).
    static void AddCharacterBody(engine::SceneObject& root, float mass);
    // Rigid bodies, colliders and character joints on the bones; all bodies kinematic and all
    // their colliders triggers, so they follow the animation until the ragdoll takes over.
    static void Build(engine::Animator& animator, float mass);
};

}  // namespace content
