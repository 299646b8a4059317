/*
 * Stateless arithmetic and random-placement helpers: results depend on the arguments alone, except
 * for the two position functions, which also advance the process-wide random generator.
 */
#include "game/utility/TarnwickMathf.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace Tarnwick::Utility {

engine::Vector3 TarnwickMathf::RandomPositionInCircle(engine::Vector3 center, float radius) {
    // The disc's second axis becomes world z: with center (10, 1, 10), radius 4 and p (0.5, -0.5)
    // the result is (12, 1, 8).
    const engine::Vector2 p = engine::Random::Global().InsideUnitCircle();
    return {center.x + p.x * radius, center.y, center.z + p.y * radius};
}

engine::Vector3 TarnwickMathf::RandomPositionInRectangle(engine::Vector3 center, float lenght,
                                                         float weight) {
    engine::Random& random = engine::Random::Global();
    const float x = random.Range(center.x - weight / 2.0f, center.x + weight / 2.0f);
    const float z = random.Range(center.z - lenght / 2.0f, center.z + lenght / 2.0f);
    return {x, center.y, z};
}

float TarnwickMathf::GetPersent(float value, float maxValue) {
    return (100.0f / maxValue) * value;
}

bool TarnwickMathf::Approximately(float a, float b, float tolerance) {
    return std::fabs(a - b) < tolerance;
}

float TarnwickMathf::Loop(float value, float min, float max) {
    // The excess is dropped, not carried over: Loop(12, 0, 10) gives 0, not 2.
    return value >= max ? min : value;
}

float TarnwickMathf::AllocatePart(float value, float part) {
    return engine::Mathf::Round(value * part) / part;
}

bool TarnwickMathf::InRange(float value, float min, float max) {
    // A NaN in any argument makes a comparison false, so the answer is false.
    return min <= value && value <= max;
}

bool TarnwickMathf::IsDivisble(int x, int n) {
    if (n == 0)
        return x == 0;
    // Every integer is divisible by -1; asking the remainder of the smallest int by -1
    // overflows, so it is answered without dividing.
    if (n == -1)
        return true;
    return x % n == 0;
}

}  // namespace Tarnwick::Utility
