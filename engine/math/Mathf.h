#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

// Scalar helpers. Angles are in degrees unless a function says radians. All functions are pure and
// allocation free; none of them reads global state.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;  // multiply degrees by this to get radians
    static constexpr float Rad2Deg = 180.0f / PI;  // multiply radians by this to get degrees
    // Smallest positive normal float; the floor of the tolerance in Approximately.
    static constexpr float Epsilon = 1.17549435e-38f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Abs(float x) { return std::fabs(x); }
    static int Abs(int x) { return x < 0 ? -x : x; }
    // 1 for x >= 0 (zero included), -1 otherwise.
    static constexpr float Sign(float x) { return x >= 0.0f ? 1.0f : -1.0f; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    // a + (b - a) * t with t clamped to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // (value - a) / (b - a) clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Lerp between two angles (degrees) along the shortest way round.
    static float LerpAngle(float a, float b, float t);
    // Moves current towards target by at most maxDelta (a negative maxDelta moves away).
    static float MoveTowards(float current, float target, float maxDelta);
    // MoveTowards for angles in degrees, along the shortest way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Hermite smooth step: t clamped to [0, 1]; t' = -2t^3 + 3t^2; to * t' + from * (1 - t').
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // Critically damped spring towards target. currentVelocity (units/s) is the caller's state;
    // smoothTime (s, floored at 0.0001) is roughly the time to reach the target; maxSpeed
    // (units/s, pass Infinity for none) limits the speed; deltaTime (s) is the step. Never
    // overshoots: when a step would pass the target it lands on it with zero velocity.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    // SmoothDamp for angles in degrees, along the shortest way round.
    static float SmoothDampAngle(float current, float target, float& currentVelocity,
                                 float smoothTime, float maxSpeed, float deltaTime);

    // t wrapped into [0, length).
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // t bounced between 0 and length.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
    // Shortest difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // True when a and b differ by less than a relative tolerance of 1e-6 (with a tiny floor).
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    // True when |a - b| < tolerance (strictly).
    static bool Approximately(float a, float b, float tolerance) {
        return std::fabs(a - b) < tolerance;
    }

    // Rounds to the given number of decimals, halves going to the even digit (0.125 -> 0.12,
    // 0.375 -> 0.38 at two decimals). Works on the exact value of the float.
    static float RoundHalfEven(float value, int decimals);
    // Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    static float Round(float value);
    static int RoundToInt(float value) { return static_cast<int>(Round(value)); }
    static float Floor(float value) { return std::floor(value); }
    static float Ceil(float value) { return std::ceil(value); }
    static int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }
    static int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }

    static float Sqrt(float x) { return std::sqrt(x); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float x) { return std::asin(x); }                // radians
    static float Acos(float x) { return std::acos(x); }                // radians
    static float Atan(float x) { return std::atan(x); }                // radians
    static float Atan2(float y, float x) { return std::atan2(y, x); }  // radians
    static float Pow(float x, float p) { return std::pow(x, p); }
    static float Exp(float x) { return std::exp(x); }
    static float Log(float x) { return std::log(x); }  // natural logarithm
    static float Log(float x, float base) { return std::log(x) / std::log(base); }
    static float Log10(float x) { return std::log10(x); }
    static bool IsFinite(float x) { return std::isfinite(x); }

    // Smooth 2D gradient noise in [0, 1]; 0.5 at integer lattice points. Deterministic: the
    // same (x, y) always gives the same value. Period 256 in each coordinate.
    static float PerlinNoise(float x, float y);
};

}  // namespace engine
