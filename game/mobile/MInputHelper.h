#pragma once
#include <string>

#include "engine/math/Vector3.h"
#include "engine/ui/Canvas.h"
#include "game/mobile/ButtonHandler.h"
#include "game/mobile/JoystickHandler.h"

namespace Tarnwick::Mobile {

// Builds touch controls from code on the layer named "UI": the canvas (with its event system when
// the scene has none), labelled buttons and joysticks with their background and stick images.
// The registry indexes controls when it is created and after scene loads, so controls built later
// in the same scene are not answered by MInput until the next load.
class MInputHelper {
public:
    MInputHelper() = delete;

    // The first canvas of the loaded scenes, or a new overlay canvas scaled from 800 x 600 (and
    // an event system, when there is none).
    static engine::ui::Canvas& CreateCanvas();
    // A 160 x 30 button named and answering `name`, centred on the canvas or at `position`.
    static ButtonHandler& CreateButton(const std::string& name);
    static ButtonHandler& CreateButton(const std::string& name, const engine::Vector3& position);
    // A joystick with a 300 x 300 touch area in the canvas's lower-left corner.
    static JoystickHandler& CreateJoystick(const std::string& name, const std::string& vertical,
                                           const std::string& horizontal);
    // A joystick whose touch area is the canvas's left half, its background at `position`.
    static JoystickHandler& CreateJoystick(const std::string& name, const engine::Vector3& position,
                                           const std::string& vertical,
                                           const std::string& horizontal);
};

}  // namespace Tarnwick::Mobile
