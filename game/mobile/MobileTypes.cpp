/*
 * Makes the touch-input types known to the engine's type registry under text names. Enums come
 * first, then interfaces, then classes, so the interfaces and the Joystick base are entered before
 * the classes that refer to them by string.
 */
#include "game/mobile/MobileTypes.h"

#include "engine/scenefile/TypeRegistry.h"
#include "game/mobile/ButtonHandler.h"
#include "game/mobile/JoystickHandler.h"
#include "game/mobile/MInputManager.h"
#include "game/mobile/MTouchManager.h"
#include "game/mobile/MobileInputController.h"
#include "game/mobile/MouseAsTouch.h"
#include "game/mobile/TouchLayout.h"
#include "game/mobile/TouchModeSwitch.h"

using namespace Tarnwick::Mobile;

// Defined in the global namespace, hence the using-directive above.
void RegisterMobileTypes(engine::TypeRegistry& registry) {
    // The strings are separate from the enumerators: renaming an enumerator leaves its registered
    // name as it was, and a new one needs its own pair here.
    registry.AddEnum<JoystickOptions>("JoystickOptions",
                                      {{"Both", JoystickOptions::Both},
                                       {"Horizontal", JoystickOptions::Horizontal},
                                       {"Vertical", JoystickOptions::Vertical}});
    registry.AddEnum<JoystickMode>("JoystickMode", {{"Fixed", JoystickMode::Fixed},
                                                    {"Floating", JoystickMode::Floating},
                                                    {"Dynamic", JoystickMode::Dynamic}});
    registry.AddEnum<SwipeDirection>("SwipeDirection", {{"None", SwipeDirection::None},
                                                        {"Up", SwipeDirection::Up},
                                                        {"Down", SwipeDirection::Down},
                                                        {"Left", SwipeDirection::Left},
                                                        {"Right", SwipeDirection::Right}});
    // These are pointers to virtual members, so a call through them reaches the override of the
    // actual object.
    registry.AddInterface<IJoystick>("IJoystick")
        .Method("GetHorizontal", &IJoystick::GetHorizontal)
        .Method("GetVertical", &IJoystick::GetVertical)
        .Method("GetHorizontalRaw", &IJoystick::GetHorizontalRaw)
        .Method("GetVerticalRaw", &IJoystick::GetVerticalRaw);
    registry.AddInterface<IButton>("IButton")
        .Method("OnPressed", &IButton::OnPressed)
        .Method("OnHold", &IButton::OnHold)
        .Method("OnReleased", &IButton::OnReleased);
    // Just the two axis reads are listed for the interface; GetSwipe is entered by
    // MTouchManager::Describe.
    registry.AddInterface<ITouchManager>("ITouchManager")
        .Method("GetVertical", &ITouchManager::GetVertical)
        .Method("GetHorizontal", &ITouchManager::GetHorizontal);
    registry.AddAbstract<Joystick>("Joystick").Implements("IJoystick");
    // The second argument names the base. Joystick itself is entered as abstract and carries the
    // IJoystick link, so the link is not repeated here.
    registry.Add<JoystickHandler>("JoystickHandler", "Joystick");
    registry.Add<MouseAsTouch>("MouseAsTouch");
    registry.Add<ButtonHandler>("ButtonHandler").Implements("IButton");
    registry.Add<MTouchManager>("MTouchManager").Implements("ITouchManager");
    registry.Add<MInputManager>("MInputManager");
    registry.Add<MobileInputController>("MobileInputController", "InputController");
    registry.Add<TouchLayout>("TouchLayout");
    registry.Add<TouchModeSwitch>("TouchModeSwitch");
}
