/*
 * Holds three points as a plain value that can be compared and used as a key in hashed containers.
 * Equality and the hash cover the same three fields, so equal values hash alike.
 */
#pragma once
#include <cstddef>
#include <functional>

#include "engine/math/Vector3.h"
#include "engine/scenefile/TypeBuilderFwd.h"

namespace Tarnwick::Utility {

// Three world positions on a box's vertical axis, metres.
struct BoxPoint {
    engine::Vector3 top;
    engine::Vector3 center;
    engine::Vector3 bottom;

    friend bool operator==(const BoxPoint&, const BoxPoint&) = default;

    static void Describe(engine::TypeBuilder<BoxPoint>& type);
};

}  // namespace Tarnwick::Utility

// Mixes the running seed into each step, so the order of the points counts. A new field must be
// added here as well to take part in the hash.
template <>
struct std::hash<Tarnwick::Utility::BoxPoint> {
    std::size_t operator()(const Tarnwick::Utility::BoxPoint& p) const noexcept {
        std::hash<engine::Vector3> h;
        std::size_t seed = h(p.top);
        seed ^= h(p.center) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
        seed ^= h(p.bottom) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
        return seed;
    }
};
