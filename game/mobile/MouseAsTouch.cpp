/*
 * Borrows the global mouse-simulates-touches flag between enable and disable: OnEnable saves the
 * old value before forcing the flag on, and OnDisable writes the saved value back.
 */
#include "game/mobile/MouseAsTouch.h"

#include "engine/input/Cursor.h"
#include "engine/input/Input.h"

namespace Tarnwick::Mobile {

void MouseAsTouch::OnEnable() {
    wasOn_ = engine::Input::SimulateTouchesWithMouse();
    engine::Input::SetSimulateTouchesWithMouse(true);
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Cursor::SetVisible(true);
}

void MouseAsTouch::OnDisable() {
    engine::Input::SetSimulateTouchesWithMouse(wasOn_);
}

void MouseAsTouch::Describe(engine::TypeBuilder<MouseAsTouch>&) {}

}  // namespace Tarnwick::Mobile
