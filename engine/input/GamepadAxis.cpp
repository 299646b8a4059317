/*
 * Converts gamepad axes to their names and back, both ways through one table indexed by the enum
 * value.
 */
#include "engine/input/GamepadAxis.h"

#include <array>
#include <cctype>

namespace engine {
namespace {
// The order must follow GamepadAxis, since an entry's position is its axis.
constexpr std::array<std::string_view, GAMEPAD_AXIS_COUNT> NAMES = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

// Compares ignoring case and any spaces, underscores or hyphens: "left_x" equals "LeftX". Skipping
// before the end test lets trailing separators pass too.
bool SameFolded(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    auto skip = [](std::string_view s, std::size_t& k) {
        while (k < s.size() && (s[k] == ' ' || s[k] == '_' || s[k] == '-'))
            ++k;
    };
    for (;;) {
        skip(a, i);
        skip(b, j);
        if (i == a.size() || j == b.size())
            return i == a.size() && j == b.size();
        // std::tolower is undefined for negative char values, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[j])))
            return false;
        ++i;
        ++j;
    }
}
}  // namespace

std::string_view GamepadAxisName(GamepadAxis axis) {
    const int i = static_cast<int>(axis);
    if (i < 0 || i >= GAMEPAD_AXIS_COUNT)
        return "LeftX";
    return NAMES[static_cast<std::size_t>(i)];
}

std::optional<GamepadAxis> ParseGamepadAxis(std::string_view name) {
    for (int i = 0; i < GAMEPAD_AXIS_COUNT; ++i) {
        if (SameFolded(NAMES[static_cast<std::size_t>(i)], name))
            return static_cast<GamepadAxis>(i);
    }
    return std::nullopt;
}

}  // namespace engine
