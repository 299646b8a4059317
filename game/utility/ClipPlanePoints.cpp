/*
 * Describes the four corners to the type system as settings, so that code working through it can
 * reach them by field name.
 */
#include "game/utility/ClipPlanePoints.h"

#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Utility {

void ClipPlanePoints::Describe(engine::TypeBuilder<ClipPlanePoints>& type) {
    type.Setting("UpperLeft", &ClipPlanePoints::UpperLeft);
    type.Setting("UpperRight", &ClipPlanePoints::UpperRight);
    type.Setting("LowerLeft", &ClipPlanePoints::LowerLeft);
    type.Setting("LowerRight", &ClipPlanePoints::LowerRight);
}

}  // namespace Tarnwick::Utility
