#pragma once
#include <cstdint>

namespace Tarnwick::Mobile {

// Which components of a joystick are live.
enum class JoystickOptions : std::int32_t { Both = 0, Horizontal = 1, Vertical = 2 };

// Where a joystick's background sits: fixed, shown where the finger lands, or also following it.
enum class JoystickMode : std::int32_t { Fixed = 0, Floating = 1, Dynamic = 2 };

}  // namespace Tarnwick::Mobile
