#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A small seeded pseudo-random generator (xoshiro128**). The same seed always gives the same
// sequence on every platform and run, so scenarios replay exactly. Not for cryptography.
class Random {
public:
    // Seeded with 0 unless InitState is called.
    Random() { InitState(0); }
    explicit Random(std::uint32_t seed) { InitState(seed); }

    // Restarts the sequence for seed.
    void InitState(std::uint32_t seed);
    void Seed(std::uint32_t seed) { InitState(seed); }

    // Next raw 32-bit value.
    std::uint32_t NextUInt();
    // Uniform in [0, 1], both ends included (2^24 evenly spaced values).
    float Value();
    // Uniform in [min, max], both ends included (min and max may come in either order).
    float Range(float min, float max);
    // Uniform integer in [min, maxExclusive); returns min when maxExclusive <= min.
    int Range(int min, int maxExclusive);
    // Uniform point in the unit disc (length <= 1).
    Vector2 InsideUnitCircle();
    // Uniform point in the unit ball (length <= 1).
    Vector3 InsideUnitSphere();
    // Uniform unit vector.
    Vector3 OnUnitSphere();

    // The process-wide generator that game code draws from; the scenario runner seeds it.
    static Random& Global();

private:
    std::uint32_t s[4] = {};
};

}  // namespace engine
