#pragma once
#include <cstdint>
#include <string>

#include "engine/input/GamepadAxis.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

// One thing that happened on an input device between two frames. Sources produce these; the
// InputSystem turns them into the state that game code reads. Recordings store them as they came.
struct InputEvent {
    enum class Type : std::uint8_t {
        Key,               // `key` went down (`down`) or up
        MouseMotion,       // the mouse moved by (x, y) pixels, y up
        MousePosition,     // the pointer is at (x, y) pixels, origin lower left
        MouseWheel,        // the wheel turned by (x, y) notches; y > 0 is away from the user
        GamepadAxis,       // `gamepadAxis` now reads `value`
        GamepadConnected,  // `id` pads are connected now
        Touch,             // finger `id` reached `phase` at (x, y) pixels
        NamedAxis,         // the named axis `name` reads `value`, as from a stick (0 releases it)
        NamedButton,       // the named button `name` went down (`down`) or up, as from a pad
    };
    Type type = Type::Key;
    KeyCode key = KeyCode::None;
    bool down = false;
    GamepadAxis gamepadAxis = GamepadAxis::LeftX;
    TouchPhase phase = TouchPhase::Began;
    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
    float value = 0.0f;
    std::string name;

    friend bool operator==(const InputEvent&, const InputEvent&) = default;

    static InputEvent KeyChange(KeyCode key, bool down);
    static InputEvent MouseMove(float dx, float dy);
    static InputEvent MouseAt(float x, float y);
    static InputEvent Wheel(float dx, float dy);
    static InputEvent PadAxis(GamepadAxis axis, float value);
    static InputEvent PadsConnected(int count);
    static InputEvent TouchChange(int id, TouchPhase phase, float x, float y);
    static InputEvent AxisValue(std::string name, float value);
    static InputEvent ButtonChange(std::string name, bool down);
};

}  // namespace engine
