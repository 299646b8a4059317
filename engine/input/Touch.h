#pragma once
#include <optional>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "engine/math/Vector2.h"

namespace engine {

// Where a touch is in its life during one frame.
// Began       - the finger landed this frame
// Moved       - it moved since the last frame
// Stationary  - it is down and did not move
// Ended       - it lifted this frame
// Cancelled   - the system took it away (a gesture, the window lost focus)
TARNWICK_ENUM(TouchPhase, int, Began, Moved, Stationary, Ended, Cancelled)

// The phase names input recordings and scenario files use: "began", "moved", "stationary",
// "ended", "cancelled". The one place they are spelled.
const char* TouchPhaseName(TouchPhase phase);
// The phase of a name; "canceled" (older scenario files) reads as Cancelled too. Empty when the
// name is none of them.
std::optional<TouchPhase> ParseTouchPhase(std::string_view name);

// One finger on the screen as seen in this frame. Positions are in pixels with the origin at the
// lower left of the window and y growing upwards.
struct Touch {
    // Stable for the life of the touch and unique among this frame's touches: the id its source
    // gave (the SDL source gives the lowest id free when the finger lands); the mouse's touch, and
    // a finger whose id is taken, get the lowest id free.
    int fingerId = 0;
    Vector2 position;
    // Movement since the previous frame in pixels; zero in the frame the touch began.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;

    // Where the finger was in the previous frame (its position in the frame it began).
    Vector2 PreviousPosition() const { return position - deltaPosition; }

    friend bool operator==(const Touch&, const Touch&) = default;
};

}  // namespace engine
