#pragma once
#include "engine/core/Component.h"
#include "engine/scenefile/TypeRegistry.h"

// The motorbike's command record, on the scene object named "gameScenario". Control sources (the
// keyboard or the touch controls) write it every frame; BikeController reads it every physics step.
// No behaviour of its own.
class controlHub : public engine::Component {
public:
    // > 0 throttle, < 0 front brake; magnitude <= 1. Keyboard throttle peaks at 0.8993, below the
    // 0.9 full-throttle (wheelie) threshold.
    float Vertical = 0.0f;
    // Steering, -1 (left) .. 1 (right).
    float Horizontal = 0.0f;
    // Rider leaning forward (> 0) or back (< 0), -1 .. 1.
    float VerticalMassShift = 0.0f;
    // Rider leaning right (> 0) or left (< 0), -1 .. 1.
    float HorizontalMassShift = 0.0f;
    // Stability mode: the centre-of-mass moves for wheelies and stoppies are off.
    bool ESPMode = false;
    bool rearBrakeOn = false;
    // Puts the bike back on its wheels where it is (every step while set).
    bool restartBike = false;
    // With restartBike: also moves it to the start point.
    bool fullRestartBike = false;
    // Request to toggle reverse; the bike clears it when it acts on it (only at standstill).
    bool reverse = false;

    static void Describe(engine::TypeBuilder<controlHub>& type);
};
