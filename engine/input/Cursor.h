#pragma once
#include "engine/input/CursorLockMode.h"

namespace engine {

// The mouse cursor of the game window. The state lives in the current InputSystem, which hands
// it to its sources at the start of each frame; without an input system the setters do nothing
// and the getters answer the defaults (free, visible).
class Cursor {
public:
    static CursorLockMode LockState();
    static void SetLockState(CursorLockMode mode);
    static bool Visible();
    static void SetVisible(bool visible);
};

}  // namespace engine
