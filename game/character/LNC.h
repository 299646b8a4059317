#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/LayerMask.h"

namespace Tarnwick {

// Names of the game's physics layers and the masks built from them. The scene's layer table puts
// "Player" at layer 21 and "Grabbable Object" at layer 22.
struct LNC {
    LNC() = delete;

    static constexpr std::string_view PLAYER = "Player";
    static constexpr std::string_view GRABBABLE_OBJECT = "Grabbable Object";
    static constexpr std::array<std::string_view, 2> Layers = {PLAYER, GRABBABLE_OBJECT};
    // "21 - Player", "22 - Grabbable Object".
    static const std::array<std::string, 2> LayersWithIndex;

    // Every layer but 21 (the player's own colliders).
    static constexpr engine::LayerMask IgnorePlayer{0xffdfffffu};
    // Every layer but 22 (held objects).
    static constexpr engine::LayerMask IgnoreGrab{0xffbfffffu};

    // "{index} - {name}".
    static std::string LayerIndex(int index, std::string_view name);
};

}  // namespace Tarnwick
