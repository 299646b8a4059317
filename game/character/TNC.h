#pragma once
#include <array>
#include <string_view>

namespace Tarnwick {

// Tags the game looks objects up by.
struct TNC {
    TNC() = delete;

    static constexpr std::string_view PLAYER = "Player";
    static constexpr std::string_view CAMERA = "MainCamera";
    static constexpr std::array<std::string_view, 2> Tags = {PLAYER, CAMERA};
};

}  // namespace Tarnwick
