#pragma once
#include <string_view>

namespace engine {

// What a layer is playing: the current state (the source while a transition runs).
struct AnimatorStateInfo {
    int fullPathHash = 0;   // hash of "<layer>.<state>"
    int shortNameHash = 0;  // hash of "<state>"
    // Playing time in lengths of the state: the integer part counts completed loops.
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds
    float speed = 1.0f;
    bool loop = false;

    // True when `name` is the state's name or its "<layer>.<state>" path.
    bool IsName(std::string_view name) const;
    friend bool operator==(const AnimatorStateInfo&, const AnimatorStateInfo&) = default;
};

}  // namespace engine
