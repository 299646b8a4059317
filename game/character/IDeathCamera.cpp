/*
 * Registers starting and stopping by name; Initialize is not registered, so it has to be called
 * from code.
 */
#include "game/character/IDeathCamera.h"

#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Runtime {

void IDeathCamera::Describe(engine::TypeBuilder<IDeathCamera>& type) {
    type.Method("StartProcessing", &IDeathCamera::StartProcessing);
    type.Method("StopProcessing", &IDeathCamera::StopProcessing);
}

}  // namespace Tarnwick::Runtime
