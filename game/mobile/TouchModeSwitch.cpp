/*
 * Turns one flag into two opposite object activations. OnCreate and the Touch setter update the
 * flag, then call Apply, which skips a reference that is not set.
 */
#include "game/mobile/TouchModeSwitch.h"

#include "engine/input/Input.h"

namespace Tarnwick::Mobile {

void TouchModeSwitch::OnCreate() {
    // The OR keeps a flag already set to true even when the engine reports no touch controls.
    touch = touch || engine::Input::TouchControls();
    Apply();
}

void TouchModeSwitch::Touch(bool on) {
    touch = on;
    Apply();
}

void TouchModeSwitch::Apply() {
    if (engine::SceneObject* keyboard = keyboardControls.Get())
        keyboard->SetActive(!touch);
    if (engine::SceneObject* layout = touchControls.Get())
        layout->SetActive(touch);
}

void TouchModeSwitch::Describe(engine::TypeBuilder<TouchModeSwitch>& type) {
    type.Setting("keyboardControls", &TouchModeSwitch::keyboardControls);
    type.Setting("touchControls", &TouchModeSwitch::touchControls);
    type.Setting("touch", &TouchModeSwitch::Touch, &TouchModeSwitch::Touch);
}

}  // namespace Tarnwick::Mobile
