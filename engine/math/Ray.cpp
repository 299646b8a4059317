/*
 * Prints a ray as text by streaming its origin and direction.
 */
#include "engine/math/Ray.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& os, const Ray& r) {
    return os << "Ray(origin " << r.origin << ", direction " << r.direction << ')';
}

}  // namespace engine
