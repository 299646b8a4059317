/*
 * Names four swipe directions plus None, with fixed 32-bit values.
 */
#pragma once
#include <cstdint>

namespace Tarnwick::Mobile {

enum class SwipeDirection : std::int32_t { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

}  // namespace Tarnwick::Mobile
