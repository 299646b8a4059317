/*
 * Answers the game's input queries by passing each one to the InputSystem that is current at the
 * moment of the call. Without one, queries give a neutral answer (zero, false, an empty span) and
 * setters drop their value, so callers need no check of their own. Mouse buttons have no separate
 * route: they are turned into key codes and go through the key queries. The only data kept here is
 * constant.
 */
#include "engine/input/Input.h"

#include <cassert>

#include "engine/input/InputSystem.h"

namespace engine {
namespace {
// Has static lifetime because GetTouch returns a reference to it; a local Touch would dangle.
const Touch NO_TOUCH{};
// Indexed by button number, so the order matters: button 1 reads Mouse1.
constexpr KeyCode MOUSE_KEYS[] = {KeyCode::Mouse0, KeyCode::Mouse1, KeyCode::Mouse2,
                                  KeyCode::Mouse3, KeyCode::Mouse4};

// Buttons outside 0..4, negatives included, become KeyCode::None instead of reading past the
// table: 4 gives Mouse4, 5 gives None.
KeyCode MouseKey(int button) {
    if (button < 0 || button >= static_cast<int>(std::size(MOUSE_KEYS)))
        return KeyCode::None;
    return MOUSE_KEYS[button];
}
}  // namespace

float Input::GetAxis(std::string_view axisName) {
    const InputSystem* s = InputSystem::Current();
    return s ? s->GetAxis(axisName) : 0.0f;
}

float Input::GetAxisRaw(std::string_view axisName) {
    const InputSystem* s = InputSystem::Current();
    return s ? s->GetAxisRaw(axisName) : 0.0f;
}

bool Input::GetButtonDown(std::string_view buttonName) {
    const InputSystem* s = InputSystem::Current();
    return s && s->GetButtonDown(buttonName);
}

bool Input::GetButton(std::string_view buttonName) {
    const InputSystem* s = InputSystem::Current();
    return s && s->GetButton(buttonName);
}

bool Input::GetButtonUp(std::string_view buttonName) {
    const InputSystem* s = InputSystem::Current();
    return s && s->GetButtonUp(buttonName);
}

bool Input::GetKey(KeyCode key) {
    const InputSystem* s = InputSystem::Current();
    return s && s->GetKey(key);
}

bool Input::GetKeyDown(KeyCode key) {
    const InputSystem* s = InputSystem::Current();
    return s && s->GetKeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
    const InputSystem* s = InputSystem::Current();
    return s && s->GetKeyUp(key);
}

bool Input::GetMouseButton(int button) {
    return GetKey(MouseKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return GetKeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return GetKeyUp(MouseKey(button));
}

bool Input::AnyKey() {
    const InputSystem* s = InputSystem::Current();
    return s && s->AnyKey();
}

bool Input::AnyKeyDown() {
    const InputSystem* s = InputSystem::Current();
    return s && s->AnyKeyDown();
}

Vector3 Input::MousePosition() {
    const InputSystem* s = InputSystem::Current();
    return s ? Vector3(s->MousePosition(), 0.0f) : Vector3();
}

Vector2 Input::MouseScrollDelta() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->MouseScrollDelta() : Vector2();
}

int Input::GamepadCount() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->GamepadCount() : 0;
}

int Input::TouchCount() {
    const InputSystem* s = InputSystem::Current();
    return s ? static_cast<int>(s->Touches().size()) : 0;
}

// Hands out a reference to an element of the system's touches, not a copy. A bad index, or no
// system, stops at the assert in builds that keep asserts; where NDEBUG removes it, the same
// condition is tested again and NO_TOUCH is returned. With two touches, 0 and 1 are valid and 2 is
// not.
const Touch& Input::GetTouch(int index) {
    const InputSystem* s = InputSystem::Current();
    assert(s != nullptr && index >= 0 && index < static_cast<int>(s->Touches().size()));
    if (s == nullptr || index < 0 || index >= static_cast<int>(s->Touches().size()))
        return NO_TOUCH;
    return s->Touches()[static_cast<std::size_t>(index)];
}

std::span<const Touch> Input::Touches() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->Touches() : std::span<const Touch>();
}

bool Input::SimulateMouseWithTouches() {
    const InputSystem* s = InputSystem::Current();
    return s && s->simulateMouseWithTouches;
}

// With no input system the value is not remembered for one created later, and the getter goes on
// reading false.
void Input::SetSimulateMouseWithTouches(bool on) {
    if (InputSystem* s = InputSystem::Current())
        s->simulateMouseWithTouches = on;
}

bool Input::SimulateTouchesWithMouse() {
    const InputSystem* s = InputSystem::Current();
    return s && s->simulateTouchesWithMouse;
}

void Input::SetSimulateTouchesWithMouse(bool on) {
    if (InputSystem* s = InputSystem::Current())
        s->simulateTouchesWithMouse = on;
}

bool Input::TouchControls() {
    const InputSystem* s = InputSystem::Current();
    return s && s->touchControls;
}

void Input::SetTouchControls(bool on) {
    if (InputSystem* s = InputSystem::Current())
        s->touchControls = on;
}

}  // namespace engine
