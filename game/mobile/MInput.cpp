/*
 * Answers named axis and button queries by finding the on-screen control in the registry and
 * asking it for its state. Queries pass through InputManagerInstance and then Joystick or Button;
 * a null from either step becomes 0 or false.
 */
#include "game/mobile/MInput.h"

#include "engine/core/World.h"

namespace Tarnwick::Mobile {

// The latch is set before Instance() is asked, so a bind that yields nothing is not repeated in
// the same World. Without a current World the latch stays clear and a later call can still bind.
MInputManager* MInput::InputManagerInstance() {
    if (!bindAttempted_.IsSet() && engine::World::HasCurrent()) {
        bindAttempted_.Set();
        bound_.Reset(MInputManager::Instance());
    }
    return bound_.Get();
}

JoystickHandler* MInput::Joystick(std::string_view name) {
    MInputManager* registry = InputManagerInstance();
    if (!registry || registry->GetJoystickCount() == 0)
        return nullptr;
    return registry->GetAxis(name);
}

ButtonHandler* MInput::Button(std::string_view name) {
    MInputManager* registry = InputManagerInstance();
    if (!registry || registry->GetButtonCount() == 0)
        return nullptr;
    return registry->GetButton(name);
}

float MInput::GetAxis(std::string_view name) {
    JoystickHandler* j = Joystick(name);
    return j ? j->GetAxis(name) : 0.0f;
}

float MInput::GetAxisRaw(std::string_view name) {
    JoystickHandler* j = Joystick(name);
    return j ? j->GetAxisRaw(name) : 0.0f;
}

bool MInput::GetButtonDown(std::string_view name) {
    ButtonHandler* b = Button(name);
    return b && b->OnPressed();
}

bool MInput::GetButton(std::string_view name) {
    ButtonHandler* b = Button(name);
    return b && b->OnHold();
}

bool MInput::GetButtonUp(std::string_view name) {
    ButtonHandler* b = Button(name);
    return b && b->OnReleased();
}

bool MInput::GetButtonLongPress(std::string_view name, float time) {
    ButtonHandler* b = Button(name);
    return b && b->OnLongPress(time);
}

}  // namespace Tarnwick::Mobile
