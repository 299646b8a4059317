/*
 * Provides 2D vector arithmetic as a plain value type, with a hash so vectors can be keys in
 * unordered containers. The binary operators return new values and the compound ones assign that
 * result back. Helpers that divide by a length test it first, so a zero vector gives a defined
 * result instead of NaN. Lerp, Normalize and SignedAngle each add one step to a more basic method,
 * while SmoothDamp keeps its state between calls in the caller's currentVelocity.
 */
#pragma once

#include <cassert>
#include <cmath>
#include <cstddef>
#include <functional>
#include <iosfwd>

#include "engine/math/Mathf.h"

namespace engine {

// A 2D vector or point (x right, y up). Plain value: == compares exactly.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 2);
        return i == 0 ? x : y;
    }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    constexpr Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vector2& o) const { return !(*this == o); }

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // Unit vector in the same direction; zero for vectors shorter than 1e-5.
    Vector2 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Vector2{};
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }
    // t outside [0, 1] extrapolates: between 0 and 10, t = 1.5 gives 15.
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
        Vector2 d = target - current;
        float m = d.Magnitude();
        // Returning target itself makes arrival exact, and the zero test prevents 0 / 0 when
        // maxDelta is negative. From (0, 0) to (3, 4) with maxDelta 2, m is 5 and the result is
        // (1.2, 1.6).
        if (m <= maxDelta || m == 0.0f) {
            return target;
        }
        return current + d / m * maxDelta;
    }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) {
        return {a.x * b.x, a.y * b.y};
    }
    // Unsigned angle in degrees, [0, 180]; 0 when either vector is (nearly) zero.
    static float Angle(const Vector2& from, const Vector2& to) {
        float d = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (d < 1e-15f) {
            return 0.0f;
        }
        // Rounding can push the cosine just past 1 for parallel vectors, and acos would then
        // return NaN; hence the clamp.
        return std::acos(Mathf::Clamp(Dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Angle in degrees, positive counter-clockwise (from +x towards +y).
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        // The 2D cross product is positive when to lies counter-clockwise of from; Angle supplies
        // only the size.
        float s = Mathf::Sign(from.x * to.y - from.y * to.x);
        return Angle(from, to) * s;
    }
    // normal must have unit length. Direction (1, -1) on normal (0, 1) has dot -1, so (0, -2) is
    // subtracted and (1, 1) comes back.
    static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        return direction - normal * (2.0f * Dot(direction, normal));
    }
    // Quarter turn counter-clockwise: (1, 0) becomes (0, 1).
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        float sq = v.SqrMagnitude();
        // Comparing squares avoids a root for vectors already short enough. A zero vector cannot
        // pass this test, so the division below has a nonzero length.
        if (sq > maxLength * maxLength) {
            return v / std::sqrt(sq) * maxLength;
        }
        return v;
    }
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // Critically damped smoothing per component (see Mathf::SmoothDamp), no overshoot.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target,
                              Vector2& currentVelocity, float smoothTime, float maxSpeed,
                              float deltaTime);
};

// Defined after the struct because a constexpr object needs the complete type; inline lets many
// sources include this header.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

constexpr Vector2 operator*(float s, const Vector2& v) {
    return v * s;
}

std::ostream& operator<<(std::ostream& os, const Vector2& v);

}  // namespace engine

template <>
struct std::hash<engine::Vector2> {
    std::size_t operator()(const engine::Vector2& v) const noexcept {
        // + 0.0f folds -0 into +0 so that equal values hash alike.
        std::size_t h = std::hash<float>{}(v.x + 0.0f);
        // Mixing in shifted copies of h makes order matter, so (1, 2) and (2, 1) usually hash
        // differently.
        return h ^ (std::hash<float>{}(v.y + 0.0f) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
    }
};
