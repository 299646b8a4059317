#pragma once
#include <cstdint>

#include "engine/core/World.h"

namespace engine {

// A flag that stays set for the rest of the World it was set in: process-wide services use it
// for "once this happened, never again" (the application quit, a source was bound), so that a new
// World in the same process (a new game; every test makes one) starts with the flag clear. Reads
// false while no World exists.
class WorldLatch {
public:
    void Set() { world_ = World::HasCurrent() ? World::Current().Serial() : 0; }
    bool IsSet() const {
        return world_ != 0 && World::HasCurrent() && World::Current().Serial() == world_;
    }

private:
    std::uint64_t world_ = 0;  // serial of the World it was set in; 0 = clear
};

}  // namespace engine
