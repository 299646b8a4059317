#pragma once
#include <vector>

namespace engine {

enum class AnimatorConditionMode {
    If,        // bool or trigger parameter is true
    IfNot,     // bool parameter is false
    Greater,   // float/int parameter > threshold
    Less,      // float/int parameter < threshold
    Equals,    // int parameter == threshold
    NotEqual,  // int parameter != threshold
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameterHash = 0;
    float threshold = 0.0f;
};

// A transition from a state (or from any state) to `destinationState` of the same layer. It fires
// when every condition holds and, with `hasExitTime`, once the source state's normalised time has
// reached `exitTime`. Consumed triggers are reset when it fires.
struct AnimatorStateTransition {
    int destinationState = -1;  // index in the layer's states
    std::vector<AnimatorCondition> conditions;
    float duration = 0.25f;  // cross-fade length in seconds (0 = cut)
    float offset = 0.0f;     // normalised time the destination starts at
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
    // Any-state transitions only: may fire while the destination is already playing.
    bool canTransitionToSelf = false;
};

}  // namespace engine
