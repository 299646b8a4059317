/*
 * Finds where a ray enters a box by intersecting the ray with the box's three slabs, and prints
 * boxes.
 */
#include "engine/math/Bounds.h"

#include <ostream>

namespace engine {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    Vector3 lo = min();
    Vector3 hi = max();
    float tNear = 0.0f;  // the ray starts at its origin: nothing behind it counts
    float tFar = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin[axis];
        float d = ray.direction[axis];
        if (std::fabs(d) < 1e-12f) {
            // Parallel to this slab: inside it or never.
            if (o < lo[axis] || o > hi[axis]) {
                return false;
            }
            continue;
        }
        // Where the ray meets the slab's two planes; a negative d gives them in reverse order,
        // hence the swap.
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        if (t0 > t1) {
            float s = t0;
            t0 = t1;
            t1 = s;
        }
        tNear = Mathf::Max(tNear, t0);
        tFar = Mathf::Min(tFar, t1);
        // No stretch of the ray lies in every slab so far. A box wholly behind the origin ends
        // here too, with tFar below 0; distance is left unwritten.
        if (tNear > tFar) {
            return false;
        }
    }
    distance = tNear;
    return true;
}

std::ostream& operator<<(std::ostream& os, const Bounds& b) {
    return os << "Bounds(center " << b.center << ", extents " << b.extents << ')';
}

}  // namespace engine
