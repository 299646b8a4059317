/*
 * Registers the raycaster's two options as settings, bound straight to the member fields instead
 * of accessor methods.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/scenefile/TypeRegistry.h"

namespace engine::ui {

void GraphicRaycaster::Describe(TypeBuilder<GraphicRaycaster>& type) {
    type.Setting("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics_);
    type.Setting("blockingObjects", &GraphicRaycaster::blockingObjects_);
}

}  // namespace engine::ui
