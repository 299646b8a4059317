#pragma once

namespace Tarnwick::Runtime {

// Brings a dead character back near its spawn point.
class IRespawnManager {
public:
    virtual ~IRespawnManager() = default;

    virtual void Respawn() = 0;
};

}  // namespace Tarnwick::Runtime
