#pragma once
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/WorldLatch.h"
#include "game/mobile/MInputManager.h"

namespace Tarnwick::Mobile {

// Static access to the on-screen controls by input name, as the engine's named input reads keys.
// Binds to the registry on first use in a World; once that registry is gone every query answers 0 /
// false and never reaches it.
class MInput {
public:
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static bool GetButtonLongPress(std::string_view name, float time);

    // The bound registry, binding on the first call; null once it is gone.
    static MInputManager* InputManagerInstance();

private:
    static inline engine::Ref<MInputManager> bound_;
    static inline engine::WorldLatch bindAttempted_;  // binds once per World

    static JoystickHandler* Joystick(std::string_view name);
    static ButtonHandler* Button(std::string_view name);
};

}  // namespace Tarnwick::Mobile
