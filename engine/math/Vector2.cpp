/*
 * Moves a 2D point smoothly towards a target and prints vectors as text.
 */
#include "engine/math/Vector2.h"

#include <ostream>

namespace engine {

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) for x >= 0, and is exactly 1 at x = 0.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Capping the gap at maxSpeed * smoothTime limits the approach speed.
    Vector2 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector2 limitedTarget = current - change;
    Vector2 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * e;
    Vector2 output = limitedTarget + (change + temp) * e;
    // A positive dot means output passed target, so stop there.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        currentVelocity = Vector2{};
    }
    return output;
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return os << '(' << v.x << ", " << v.y << ')';
}

}  // namespace engine
