#pragma once
#include "game/character/InputController.h"

namespace Tarnwick::Mobile {

// The touch input source: "Mouse X" and "Mouse Y" come from finger drags anywhere on the screen,
// every other axis from the on-screen joystick carrying that name, every button from the
// on-screen button of that name.
class MobileInputController : public Runtime::InputController {
public:
    float GetAxis(std::string_view axisName) override;
    float GetAxisRaw(std::string_view axisName) override;
    bool GetButtonDown(std::string_view buttonName) override;
    bool GetButton(std::string_view buttonName) override;
    bool GetButtonUp(std::string_view buttonName) override;
    // It reads only the static touch facades, so a detached copy answers the same.
    std::unique_ptr<Runtime::InputController> CreateStandIn() const override;
};

}  // namespace Tarnwick::Mobile
