#pragma once
#include "engine/scenefile/TypeBuilderFwd.h"

namespace Tarnwick::Runtime {

// Brings a dead character back near its spawn point.
class IRespawnManager {
public:
    virtual ~IRespawnManager() = default;
    // Its operations by name, for callback lists and scenarios.
    static void Describe(engine::TypeBuilder<IRespawnManager>& type);

    virtual void Respawn() = 0;
};

}  // namespace Tarnwick::Runtime
