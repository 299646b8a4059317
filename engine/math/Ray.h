#pragma once

#include <iosfwd>

#include "engine/math/Vector3.h"

namespace engine {

// A half-line from origin along direction. The direction is normalised on construction (a zero
// direction stays zero, and GetPoint then returns the origin).
struct Ray {
    Vector3 origin;     // metres, world space
    Vector3 direction;  // unit vector

    constexpr Ray() : origin(), direction(Vector3::forward) {}
    Ray(const Vector3& origin, const Vector3& direction)
        : origin(origin), direction(direction.Normalized()) {}

    // The point distance metres along the ray.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }

    constexpr bool operator==(const Ray& o) const {
        return origin == o.origin && direction == o.direction;
    }
    constexpr bool operator!=(const Ray& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& os, const Ray& r);

}  // namespace engine
