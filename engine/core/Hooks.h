#pragma once
#include <cstdint>

namespace engine {

class Component;

// Which of the frame-loop hooks a component type overrides. The loop only calls a hook on the
// components whose type overrides it, so that thousands of components with an empty hook cost
// nothing per frame.
enum Hook : std::uint32_t {
    HOOK_PHYSICS_STEP = 1u << 0,
    HOOK_FRAME = 1u << 1,
    HOOK_LATE_FRAME = 1u << 2,
    HOOK_GUI = 1u << 3,
    HOOK_AFTER_ANIMATION = 1u << 4,
    HOOK_IK_PASS = 1u << 5,
    HOOK_TRIGGER = 1u << 6,
    HOOK_COLLISION = 1u << 7,
    HOOK_START = 1u << 8,
    HOOK_QUIT = 1u << 9,
};
using HookMask = std::uint32_t;

}  // namespace engine
