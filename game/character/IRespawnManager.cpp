/*
 * Registers Respawn by name, so that a respawn can be triggered without C++ code calling it.
 */
#include "game/character/IRespawnManager.h"

#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Runtime {

void IRespawnManager::Describe(engine::TypeBuilder<IRespawnManager>& type) {
    type.Method("Respawn", &IRespawnManager::Respawn);
}

}  // namespace Tarnwick::Runtime
