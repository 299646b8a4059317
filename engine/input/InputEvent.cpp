/*
 * Builds events of each kind, setting the type and the fields that kind uses. The remaining fields
 * keep their defaults, so events made from equal arguments compare equal under the defaulted
 * comparison, which looks at unused fields too.
 */
#include "engine/input/InputEvent.h"

namespace engine {

InputEvent InputEvent::KeyChange(KeyCode key, bool down) {
    InputEvent e;
    e.type = Type::Key;
    e.key = key;
    e.down = down;
    return e;
}

// A relative step, unlike MouseAt, which stores an absolute position in the same x and y; only the
// type tells them apart.
InputEvent InputEvent::MouseMove(float dx, float dy) {
    InputEvent e;
    e.type = Type::MouseMotion;
    e.x = dx;
    e.y = dy;
    return e;
}

InputEvent InputEvent::MouseAt(float x, float y) {
    InputEvent e;
    e.type = Type::MousePosition;
    e.x = x;
    e.y = y;
    return e;
}

InputEvent InputEvent::Wheel(float dx, float dy) {
    InputEvent e;
    e.type = Type::MouseWheel;
    e.x = dx;
    e.y = dy;
    return e;
}

InputEvent InputEvent::PadAxis(GamepadAxis axis, float value) {
    InputEvent e;
    e.type = Type::GamepadAxis;
    e.gamepadAxis = axis;
    e.value = value;
    return e;
}

// The count travels in `id`, the field that holds the finger number in touch events.
InputEvent InputEvent::PadsConnected(int count) {
    InputEvent e;
    e.type = Type::GamepadConnected;
    e.id = count;
    return e;
}

InputEvent InputEvent::TouchChange(int id, TouchPhase phase, float x, float y) {
    InputEvent e;
    e.type = Type::Touch;
    e.id = id;
    e.phase = phase;
    e.x = x;
    e.y = y;
    return e;
}

InputEvent InputEvent::AxisValue(std::string name, float value) {
    InputEvent e;
    e.type = Type::NamedAxis;
    e.name = std::move(name);
    e.value = value;
    return e;
}

InputEvent InputEvent::ButtonChange(std::string name, bool down) {
    InputEvent e;
    e.type = Type::NamedButton;
    e.name = std::move(name);
    e.down = down;
    return e;
}

}  // namespace engine
