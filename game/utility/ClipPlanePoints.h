/*
 * Holds four corners as a plain value with equality and a hash, so it can serve as a key in hashed
 * containers. The fields are independent; nothing here checks that they form a rectangle.
 */
#pragma once
#include <cstddef>
#include <functional>

#include "engine/math/Vector3.h"
#include "engine/scenefile/TypeBuilderFwd.h"

namespace Tarnwick::Utility {

// The four corners of a camera's near plane, world space, metres.
struct ClipPlanePoints {
    engine::Vector3 UpperLeft;
    engine::Vector3 UpperRight;
    engine::Vector3 LowerLeft;
    engine::Vector3 LowerRight;

    friend bool operator==(const ClipPlanePoints&, const ClipPlanePoints&) = default;

    static void Describe(engine::TypeBuilder<ClipPlanePoints>& type);
};

}  // namespace Tarnwick::Utility

// Goes through the same four fields as the comparison, so equal values hash alike. The seed is
// carried along, which makes the order of the corners matter.
template <>
struct std::hash<Tarnwick::Utility::ClipPlanePoints> {
    std::size_t operator()(const Tarnwick::Utility::ClipPlanePoints& p) const noexcept {
        std::hash<engine::Vector3> h;
        std::size_t seed = 0;
        for (const engine::Vector3* v : {&p.UpperLeft, &p.UpperRight, &p.LowerLeft, &p.LowerRight})
            seed ^= h(*v) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
        return seed;
    }
};
