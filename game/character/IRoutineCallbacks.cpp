/*
 * Registers only StopAll by name; Start and Stop need a routine or its handle.
 */
#include "game/character/IRoutineCallbacks.h"

#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Runtime {

void IRoutineCallbacks::Describe(engine::TypeBuilder<IRoutineCallbacks>& type) {
    type.Method("StopAll", &IRoutineCallbacks::StopAll);
}

}  // namespace Tarnwick::Runtime
