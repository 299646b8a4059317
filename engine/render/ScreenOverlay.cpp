/*
 * Registers the overlay's colour, texture and draw order under the string names used to look them
 * up.
 */
#include "engine/render/ScreenOverlay.h"

#include "engine/scenefile/TypeRegistry.h"

namespace engine {

void ScreenOverlay::Describe(TypeBuilder<ScreenOverlay>& type) {
    type.Setting("color", &ScreenOverlay::color);
    type.Setting("texture", &ScreenOverlay::texture);
    type.Setting("sortingOrder", &ScreenOverlay::sortingOrder);
}

}  // namespace engine
