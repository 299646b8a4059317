#pragma once
#include <array>

#include "engine/animation/HumanBodyBones.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"

namespace content {

// The bone layout of the 1.8 m humanoid: every bone an ordinary child object named after its
// humanoid role, with an identity rest rotation (bones point along the character's axes: legs and
// arms hang down, the spine goes up, the face looks along +Z). Positions in metres in the
// parent's frame; the root object stands at the feet.
struct HumanoidBoneLayout {
    engine::HumanBodyBones bone;
    engine::HumanBodyBones parent;  // LastBone: the character root
    engine::Vector3 localPosition;
};

struct HumanoidSkeleton {
    static constexpr float HEIGHT = 1.8f;          // top of the head above the feet
    static constexpr float HIPS_HEIGHT = 0.98f;    // hips bone above the feet at rest
    static constexpr float HIP_DROP = 0.07f;       // hip joints below the hips bone
    static constexpr float THIGH_LENGTH = 0.405f;  // hip joint to knee
    static constexpr float SHIN_LENGTH = 0.405f;   // knee to ankle
    static constexpr float ANKLE_HEIGHT = 0.10f;   // ankle above the sole

    // Parents before children.
    static const std::array<HumanoidBoneLayout, engine::HUMAN_BONE_COUNT>& Layout();
    // Creates the bone objects under `root` (in root's scene) and returns the hips.
    static engine::SceneObject& Build(engine::SceneObject& root);
};

}  // namespace content
