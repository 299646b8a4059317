#pragma once
#include <vector>

#include "engine/input/CursorLockMode.h"
#include "engine/input/InputEvent.h"

namespace engine {

// A device, a script or a recording that produces input. The InputSystem polls every source once
// at the start of each frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends what happened since the last poll, in order. `events` keeps its capacity between
    // frames, so a source that appends nothing new allocates nothing.
    virtual void Poll(std::vector<InputEvent>& events) = 0;
    // The cursor state the game asked for; sources with a real cursor apply it.
    virtual void ApplyCursor(CursorLockMode lockState, bool visible) {
        (void)lockState;
        (void)visible;
    }
};

}  // namespace engine
