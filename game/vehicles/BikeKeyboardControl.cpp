/*
 * Polls the keyboard once per frame and overwrites the command fields of a controlHub. The hub is
 * resolved at start and checked again each frame, so without one nothing is written. The lean
 * values are also read back from the hub, so each ramp continues from what it holds.
 */
#include "game/vehicles/BikeKeyboardControl.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/vehicles/controlHub.h"

using engine::Input;
using engine::KeyCode;

namespace {

// Keyboard throttle is scaled below the 0.9 full-throttle threshold.
constexpr float THROTTLE_DIVISOR = 1.112f;
constexpr float LEAN_STEP = 0.1f;  // per frame

// About ten calls take a lean from 0 to the limit of 1. `up` wins when both keys are held.
float Lean(float value, bool up, bool down) {
    if (up)
        return std::min(value + LEAN_STEP, 1.0f);
    if (down)
        return std::max(value - LEAN_STEP, -1.0f);
    return 0.0f;
}

}  // namespace

controlHub* BikeKeyboardControl::Hub() {
    return hub.Get();
}

void BikeKeyboardControl::OnStart() {
    if (!hub)
        hub.Reset(GetSceneObject().GetComponent<controlHub>());
}

void BikeKeyboardControl::OnFrame() {
    controlHub* c = Hub();
    if (!c)
        return;
    if (!Input::GetKey(KeyCode::Alpha2)) {
        // Only the positive half is scaled: a reading of -1 reaches the hub unchanged.
        const float v = Input::GetAxis("Vertical");
        c->Vertical = v >= 0.0f ? v / THROTTLE_DIVISOR : v;
    } else {
        c->Vertical = 1.0f;
    }
    c->Horizontal = Input::GetAxis("Horizontal");
    c->VerticalMassShift =
        Lean(c->VerticalMassShift, Input::GetKey(KeyCode::F), Input::GetKey(KeyCode::V));
    c->HorizontalMassShift =
        Lean(c->HorizontalMassShift, Input::GetKey(KeyCode::E), Input::GetKey(KeyCode::Q));
    // Acts on the press alone; a held key would flip the mode every frame.
    if (Input::GetKeyDown(KeyCode::Z))
        c->ESPMode = !c->ESPMode;
    c->rearBrakeOn = Input::GetKey(KeyCode::X);
    c->restartBike = Input::GetKey(KeyCode::R);
    c->fullRestartBike = Input::GetKey(KeyCode::RightShift);
    c->reverse = Input::GetKeyDown(KeyCode::C);
}

void BikeKeyboardControl::Describe(engine::TypeBuilder<BikeKeyboardControl>& type) {
    type.Setting("hub", &BikeKeyboardControl::hub);
}
