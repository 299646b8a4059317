#pragma once
#include <string>

#include "engine/input/GamepadAxis.h"
#include "engine/input/KeyCode.h"

namespace engine {

// What drives one entry of a named axis.
enum class InputAxisType {
    Keys,        // digital: positive and negative keys (keyboard, mouse or gamepad buttons)
    MouseX,      // mouse motion since the last frame, pixels right
    MouseY,      // mouse motion since the last frame, pixels up
    MouseWheel,  // wheel notches turned since the last frame, away from the user positive
    Gamepad,     // a stick or trigger, `gamepadAxis`
};

// One entry of the input configuration. Several entries may share a name (keys and a stick for
// "Horizontal"); reading the name gives the entry with the largest magnitude. A named button is
// the same record read through its positive keys.
struct InputAxisSettings {
    std::string name;
    InputAxisType type = InputAxisType::Keys;
    KeyCode positiveKey = KeyCode::None;
    KeyCode negativeKey = KeyCode::None;
    KeyCode altPositiveKey = KeyCode::None;
    KeyCode altNegativeKey = KeyCode::None;
    GamepadAxis gamepadAxis = GamepadAxis::LeftX;
    // Keys: units per second at which the value falls back to 0 once no key is held.
    float gravity = 3.0f;
    // Keys: units per second at which the value ramps towards +-1. Mouse, wheel, gamepad: factor
    // on the device value (a mouse axis of sensitivity 0.1 reads 1 for 10 pixels of motion).
    float sensitivity = 3.0f;
    // Gamepad: stick values closer to 0 than this read 0; the rest of the range is rescaled so the
    // reading still starts at 0. Values outside [0, 1) are clamped.
    float deadZone = 0.001f;
    // Keys: pressing the opposite direction jumps the value to 0 before ramping.
    bool snap = false;
    // Flips the sign of the reading.
    bool invert = false;

    friend bool operator==(const InputAxisSettings&, const InputAxisSettings&) = default;
};

}  // namespace engine
