#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorState.h"

namespace engine {

// One layer of a controller: a state machine whose pose overrides the layers below it with
// `defaultWeight` on the bones in `boneMask` (bit i = HumanBodyBones i; 0 = every bone).
struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;
    // The animator runs an IK pass (OnIKPass(layer) then the IK solve) for this layer.
    bool iKPass = false;
    std::uint32_t boneMask = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
    int defaultState = 0;

    // Adds a state (its hashes computed from the names) and returns it. Pointers into `states`
    // stay valid only until the next AddState.
    AnimatorState& AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip = {});
    // Index of the state whose short or full-path hash is `hash`, or -1.
    int FindState(int hash) const;
    int FindStateByName(std::string_view stateName) const;
};

}  // namespace engine
