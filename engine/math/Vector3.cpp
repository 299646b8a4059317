#include "engine/math/Vector3.h"

#include <ostream>

namespace engine {

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    float lenA = a.Magnitude();
    float lenB = b.Magnitude();
    if (lenA < 1e-6f || lenB < 1e-6f) {
        // No direction to turn: fall back to the straight line.
        return LerpUnclamped(a, b, t);
    }
    Vector3 da = a / lenA;
    Vector3 db = b / lenB;
    float length = lenA + (lenB - lenA) * t;
    float cosTheta = Mathf::Clamp(Dot(da, db), -1.0f, 1.0f);
    // Unit vector perpendicular to da in the plane of the turn.
    Vector3 ortho = db - da * cosTheta;
    float orthoLength = ortho.Magnitude();
    if (orthoLength < 1e-6f) {
        if (cosTheta > 0.0f) {
            return da * length;
        }
        // Opposite directions: every plane through da holds a shortest arc; pick one.
        ortho = Cross(da, Vector3::up);
        if (ortho.SqrMagnitude() < 1e-6f) {
            ortho = Cross(da, Vector3::right);
        }
        ortho = ortho.Normalized();
    } else {
        ortho = ortho / orthoLength;
    }
    float theta = std::atan2(Cross(da, db).Magnitude(), cosTheta) * t;
    return (da * std::cos(theta) + ortho * std::sin(theta)) * length;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // A zero smooth time would divide by zero; 0.0001 s is "immediately" for any frame rate.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    Vector3 limitedTarget = current - change;
    Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * e;
    Vector3 output = limitedTarget + (change + temp) * e;
    // The step passed the target: land on it and stop.
    if (Dot(target - current, output - target) > 0.0f) {
        output = target;
        currentVelocity = Vector3{};
    }
    return output;
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace engine
