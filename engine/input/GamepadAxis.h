#pragma once
#include <optional>
#include <string_view>

namespace engine {

// Analogue controls of a gamepad. Sticks read -1..1 with right and up positive; triggers 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

constexpr int GAMEPAD_AXIS_COUNT = static_cast<int>(GamepadAxis::Count);

std::string_view GamepadAxisName(GamepadAxis axis);
// "LeftX", "left x", "RightTrigger"...; unknown names give nothing.
std::optional<GamepadAxis> ParseGamepadAxis(std::string_view name);

}  // namespace engine
