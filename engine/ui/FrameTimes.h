#pragma once

namespace engine {

// Where the last frame's time went, in milliseconds, smoothed over about half a second so that
// the numbers can be read. `logic` is everything of the frame that is not one of the others
// (component hooks, routines, destroys).
struct FrameTimes {
    float frame = 0.0f;
    float physics = 0.0f;
    float animation = 0.0f;
    float render = 0.0f;
    float gui = 0.0f;
    float logic = 0.0f;
    int physicsSteps = 0;
    friend bool operator==(const FrameTimes&, const FrameTimes&) = default;
};

}  // namespace engine
