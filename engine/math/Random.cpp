#include "engine/math/Random.h"

namespace engine {

namespace {

inline std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// splitmix32 step: spreads one seed over the four state words, so seeds 0, 1, 2... start
// from unrelated, never all-zero states.
inline std::uint32_t SplitMix32(std::uint32_t& state) {
    std::uint32_t z = (state += 0x9e3779b9u);
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    return z ^ (z >> 16);
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    std::uint32_t st = seed;
    for (std::uint32_t& word : s) {
        word = SplitMix32(st);
    }
    if ((s[0] | s[1] | s[2] | s[3]) == 0) {
        s[0] = 1;  // the one state xoshiro cannot leave
    }
}

std::uint32_t Random::NextUInt() {
    std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

float Random::Value() {
    // Top 24 bits over 2^24 - 1: every value exact in float, 0 and 1 both reachable.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
    float t = Value();
    // Weighted form: t == 0 gives min and t == 1 gives max exactly.
    return min * (1.0f - t) + max * t;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely: drop the top partial block of 2^32.
    std::uint32_t limit = static_cast<std::uint32_t>(-span) % span;  // 2^32 mod span
    std::uint32_t r = NextUInt();
    while (r < limit) {
        r = NextUInt();
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
}

Vector2 Random::InsideUnitCircle() {
    // Rejection from the square: exactly uniform and never outside the disc.
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 p = InsideUnitSphere();
        float sq = p.SqrMagnitude();
        if (sq > 1e-4f) {  // too near the centre the direction would be noisy
            return p / std::sqrt(sq);
        }
    }
}

Random& Random::Global() {
    static Random instance;
    return instance;
}

}  // namespace engine
