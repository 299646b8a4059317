/*
 * Registers two record types and one flag enumeration with the engine's type registry, each under
 * its own unqualified C++ type name.
 */
#include "game/utility/UtilityTypes.h"

#include "engine/scenefile/TypeRegistry.h"
#include "game/utility/BoxPoint.h"
#include "game/utility/ClipPlanePoints.h"
#include "game/utility/HitBarPoints.h"

void RegisterUtilityTypes(engine::TypeRegistry& registry) {
    using namespace Tarnwick::Utility;
    registry.AddRecord<BoxPoint>("BoxPoint");
    registry.AddRecord<ClipPlanePoints>("ClipPlanePoints");
    registry.AddEnum<HitBarPoints>("HitBarPoints");
}
