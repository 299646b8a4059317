/*
 * Routes input queries by name to the two static facades: two mouse axis names go to MTouch, the
 * other axes and the buttons to MInput.
 */
#include "game/mobile/MobileInputController.h"

#include "game/mobile/MInput.h"
#include "game/mobile/MTouch.h"

namespace Tarnwick::Mobile {

// The names are compared exactly, including case, and before any joystick lookup, so a joystick
// carrying either mouse name is not reached from here.
float MobileInputController::GetAxis(std::string_view axisName) {
    if (axisName == "Mouse Y")
        return MTouch::GetVertical();
    if (axisName == "Mouse X")
        return MTouch::GetHorizontal();
    return MInput::GetAxis(axisName);
}

float MobileInputController::GetAxisRaw(std::string_view axisName) {
    if (axisName == "Mouse Y")
        return MTouch::GetVerticalRaw();
    if (axisName == "Mouse X")
        return MTouch::GetHorizontalRaw();
    return MInput::GetAxisRaw(axisName);
}

bool MobileInputController::GetButtonDown(std::string_view buttonName) {
    return MInput::GetButtonDown(buttonName);
}

bool MobileInputController::GetButton(std::string_view buttonName) {
    return MInput::GetButton(buttonName);
}

bool MobileInputController::GetButtonUp(std::string_view buttonName) {
    return MInput::GetButtonUp(buttonName);
}

// This class adds no fields, so a default-constructed object is enough; the caller owns it.
std::unique_ptr<Runtime::InputController> MobileInputController::CreateStandIn() const {
    return std::make_unique<MobileInputController>();
}

}  // namespace Tarnwick::Mobile
