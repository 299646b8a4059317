/*
 * Arithmetic on four floats, with everything but stream output defined inline here. The compound
 * operators and the scalar-first product go through the member binary operators, Lerp through
 * LerpUnclamped, and Distance and Normalized through Magnitude, so a change to one of those
 * reaches its callers. In lengths, dot products and comparisons w counts just like the other three
 * components. The hash at the end agrees with ==, which unordered containers need.
 */
#pragma once

#include <cassert>
#include <cmath>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iosfwd>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

// A 4D vector (homogeneous points, shader parameters). Plain value: == compares exactly.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // (v.x, v.y, v.z, w); w = 1 makes a homogeneous point, w = 0 a direction.
    explicit constexpr Vector4(const Vector3& v, float w = 0.0f) : x(v.x), y(v.y), z(v.z), w(w) {}

    static const Vector4 zero;
    static const Vector4 one;

    // (x, y, z): drops w.
    constexpr Vector3 XYZ() const { return {x, y, z}; }

    constexpr float operator[](int i) const {
        // With NDEBUG the assert is gone, and an index other than 0, 1 or 2 then selects w.
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    // Returns a reference to the member itself, so v[3] = 1 sets w.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator+(const Vector4& o) const {
        return {x + o.x, y + o.y, z + o.z, w + o.w};
    }
    constexpr Vector4 operator-(const Vector4& o) const {
        return {x - o.x, y - o.y, z - o.z, w - o.w};
    }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr Vector4& operator+=(const Vector4& o) { return *this = *this + o; }
    constexpr Vector4& operator-=(const Vector4& o) { return *this = *this - o; }
    constexpr Vector4& operator*=(float s) { return *this = *this * s; }
    constexpr Vector4& operator/=(float s) { return *this = *this / s; }
    // -0 equals +0, and a vector holding a NaN is unequal even to itself.
    constexpr bool operator==(const Vector4& o) const {
        return x == o.x && y == o.y && z == o.z && w == o.w;
    }
    constexpr bool operator!=(const Vector4& o) const { return !(*this == o); }

    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Unit vector in the same direction; zero for vectors shorter than 1e-5.
    Vector4 Normalized() const {
        float m = Magnitude();
        // A NaN length fails this test too and gives zero. Example: (0, 3, 0, 4) has length 5 and
        // becomes (0, 0.6, 0, 0.8).
        return m > 1e-5f ? *this / m : Vector4{};
    }
    void Normalize() { *this = Normalized(); }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).Magnitude(); }
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        // t outside [0, 1] extrapolates: from x = 2 to x = 6, t = 1.5 gives 8, where Lerp stops at
        // 6.
        return a + (b - a) * t;
    }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z),
                Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z),
                Mathf::Max(a.w, b.w)};
    }
};

// Defined after the struct because a constexpr object of this type needs the type to be complete.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Vector4 operator*(float s, const Vector4& v) {
    return v * s;
}

std::ostream& operator<<(std::ostream& os, const Vector4& v);

}  // namespace engine

template <>
struct std::hash<engine::Vector4> {
    std::size_t operator()(const engine::Vector4& v) const noexcept {
        std::size_t h = 0;
        for (float f : {v.x, v.y, v.z, v.w}) {
            // Adding 0.0f turns -0 into +0, as the two compare equal and must hash alike. Mixing
            // in the shifted h makes the result depend on component order.
            h ^= std::hash<float>{}(f + 0.0f) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        }
        return h;
    }
};
