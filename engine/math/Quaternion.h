#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>

#include "engine/math/Vector3.h"

namespace engine {

// A rotation as an ordinary Hamilton quaternion (x, y, z vector part; w scalar part) acting on
// vectors as q v q^-1, in the left-handed frame x right, y up, z forward. With that rule a
// positive angle about +X tips forward (+Z) down towards -Y, about +Y turns forward right towards
// +X, and about +Z turns right (+X) up towards +Y. Angles in the API are degrees.
// Plain value: == compares the four components exactly (q and -q are different values that give
// the same rotation; Angle() and Dot() treat them as equal).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static const Quaternion identity;

    // Composition: (a * b) * v == a * (b * v), b applied first.
    constexpr Quaternion operator*(const Quaternion& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    Quaternion& operator*=(const Quaternion& b) { return *this = *this * b; }
    // Rotates v (assumes a unit quaternion).
    constexpr Vector3 operator*(const Vector3& v) const {
        Vector3 q{x, y, z};
        Vector3 t = Vector3::Cross(q, v) * 2.0f;
        return v + t * w + Vector3::Cross(q, t);
    }
    constexpr bool operator==(const Quaternion& o) const {
        return x == o.x && y == o.y && z == o.z && w == o.w;
    }
    constexpr bool operator!=(const Quaternion& o) const { return !(*this == o); }

    // Ry(y) * Rx(x) * Rz(z), angles in degrees: roll about Z first, then pitch about X, then
    // yaw about Y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Rotation by angle (degrees) about axis (any length; a zero axis gives identity).
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // Rotation whose +Z is along forward and whose +Y is as close to up as possible. A zero
    // forward gives identity; forward parallel to up gives the shortest turn from +Z to forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
    // Shortest rotation that turns direction from onto direction to.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees, [0, 180], of the rotation that turns a into b.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Spherical interpolation along the shortest arc, t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // The part of a slerp from a to b that does not depend on t (the short way's sign, the angle
    // and its sine), for blending one pair at many fractions: SlerpUnclamped(a, b, Arc(a, b), t)
    // is SlerpUnclamped(a, b, t), bit for bit.
    struct SlerpArc {
        double sign = 1.0;
        double theta = 0.0;  // radians
        double sinTheta = 0.0;
        bool linear = false;  // nearly the same rotation: a linear blend
    };
    static SlerpArc Arc(const Quaternion& a, const Quaternion& b);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, const SlerpArc& arc,
                                     float t);
    // Component interpolation, t clamped to [0, 1], normalised. b is negated first when the two
    // lie in opposite hemispheres so the blend takes the short way and never collapses to zero.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta (degrees).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                    float maxDegreesDelta);
    // Unit length copy; identity for a (nearly) zero quaternion.
    static Quaternion Normalize(const Quaternion& q);

    // Euler angles (degrees) such that Euler(EulerAngles()) is this rotation, each in [0, 360).
    Vector3 EulerAngles() const;
    Quaternion Normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    // Angle in degrees [0, 180] and unit axis; identity gives 0 and +X.
    void ToAngleAxis(float& angle, Vector3& axis) const;
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

std::ostream& operator<<(std::ostream& os, const Quaternion& q);

}  // namespace engine

template <>
struct std::hash<engine::Quaternion> {
    std::size_t operator()(const engine::Quaternion& q) const noexcept {
        std::size_t h = 0;
        for (float f : {q.x, q.y, q.z, q.w}) {
            h ^= std::hash<float>{}(f + 0.0f) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        }
        return h;
    }
};
