/*
 * Registers the two operations without arguments by name; Initialize, which takes object pointers,
 * is not registered.
 */
#include "game/character/ICameraFOV.h"

#include "engine/scenefile/TypeRegistry.h"

namespace Tarnwick::Runtime {

void ICameraFOV::Describe(engine::TypeBuilder<ICameraFOV>& type) {
    type.Method("Start", &ICameraFOV::Start);
    type.Method("Stop", &ICameraFOV::Stop);
}

}  // namespace Tarnwick::Runtime
