#pragma once
#include <span>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// What game code reads: the state of the current InputSystem for this frame. Every answer stays
// the same for the whole frame, physics steps included, except the relative pointer readings
// (mouse axes, wheel): inside a physics step they give the motion since the previous step, so
// that code running per step sees every motion exactly once however frames and steps interleave.
// Without an input system, or for a name the configuration does not define, axes read 0 and
// buttons false.
class Input {
public:
    // Smoothed value of a named axis: key axes ramp towards +-1 and fall back to 0; mouse axes give
    // this frame's motion (in a physics step: the step's) times sensitivity; the wheel its notches
    // times sensitivity.
    static float GetAxis(std::string_view axisName);
    // Unsmoothed: -1, 0 or 1 for keys; the same as GetAxis for mouse, wheel and sticks.
    static float GetAxisRaw(std::string_view axisName);
    // The named button went down in this frame (exactly one frame per press).
    static bool GetButtonDown(std::string_view buttonName);
    // The named button is held.
    static bool GetButton(std::string_view buttonName);
    // The named button was released in this frame.
    static bool GetButtonUp(std::string_view buttonName);

    // Raw keys, mouse buttons and gamepad buttons.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Mouse buttons by number: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Some key, mouse or gamepad button is held / went down this frame.
    static bool AnyKey();
    static bool AnyKeyDown();

    // Pointer position in pixels, origin lower left, y up; z is 0. With touches reported as mouse
    // input, the first touch moves it.
    static Vector3 MousePosition();
    // Wheel notches this frame (in a physics step: since the previous step); y > 0 is away from
    // the user.
    static Vector2 MouseScrollDelta();
    // Connected gamepads (all of them act as one).
    static int GamepadCount();

    // Touches of this frame in a stable order (the order the fingers landed).
    static int TouchCount();
    // `index` in [0, TouchCount()).
    static const Touch& GetTouch(int index);
    static std::span<const Touch> Touches();
    // Report touches as mouse input: the first touch moves the pointer and holds mouse button 0.
    // Off by default.
    static bool SimulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool on);
    // Report the left mouse button and the pointer as a touch (finger id 0), for playing touch
    // controls with a mouse. Off by default.
    static bool SimulateTouchesWithMouse();
    static void SetSimulateTouchesWithMouse(bool on);
    // Whether the game shows on-screen touch controls instead of reading keyboard and mouse
    // (scenes switch their input source by it when they load).
    static bool TouchControls();
    static void SetTouchControls(bool on);
};

}  // namespace engine
