#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/scenefile/TypeRegistry.h"

class controlHub;

// The motorbike's keyboard control source, next to the controlHub on "gameScenario". Each frame:
// W/S (axis "Vertical") throttle and front brake, A/D ("Horizontal") steering; the throttle is
// divided by 1.112 so that the keyboard alone peaks at 0.8993, below full throttle, and holding 2
// gives full throttle (1). F/V lean forward/back and E/Q right/left (0.1 per frame, back to 0 when
// released); Z toggles the stability mode, X holds the rear brake, R restarts where the bike is,
// R with right Shift restarts at the start point, C asks for reverse.
class BikeKeyboardControl : public engine::Component {
public:
    // The record written; the controlHub on this object when not set.
    engine::Ref<controlHub> hub;

    void OnStart() override;
    void OnFrame() override;

    static void Describe(engine::TypeBuilder<BikeKeyboardControl>& type);

private:
    controlHub* Hub();
};
