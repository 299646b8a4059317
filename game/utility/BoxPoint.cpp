/*
 * Describes the three positions to the type system as settings, under their field names.
 */
#include "game/utility/BoxPoint.h"

#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Utility {

void BoxPoint::Describe(engine::TypeBuilder<BoxPoint>& type) {
    type.Setting("top", &BoxPoint::top);
    type.Setting("center", &BoxPoint::center);
    type.Setting("bottom", &BoxPoint::bottom);
}

}  // namespace Tarnwick::Utility
