/*
 * Builds the numbered layer labels once, during static initialisation.
 */
#include "game/character/LNC.h"

namespace Tarnwick {

// These indices must match the layer table and the header's masks.
const std::array<std::string, 2> LNC::LayersWithIndex = {
    LNC::LayerIndex(21, LNC::PLAYER), LNC::LayerIndex(22, LNC::GRABBABLE_OBJECT)};

std::string LNC::LayerIndex(int index, std::string_view name) {
    std::string text = std::to_string(index);
    text += " - ";
    text += name;
    return text;
}

}  // namespace Tarnwick
