#include "engine/math/Mathf.h"

namespace engine {

float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    // A zero smooth time would divide by zero; 0.0001 s is "immediately" for any frame rate.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Pade-style approximation of exp(-x), exact enough for the spring and cheap.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // Landing on or past the target: stop there. The velocity is set to zero directly rather
    // than derived from the step, which would be 0 / 0 for a zero delta time.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

namespace {

// Nearest integer of v, halves to the even neighbour. Independent of the FPU rounding mode.
double RoundHalfEvenDouble(double v) {
    double lower = std::floor(v);
    double diff = v - lower;  // exact for doubles of float magnitude
    if (diff < 0.5) {
        return lower;
    }
    if (diff > 0.5) {
        return lower + 1.0;
    }
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

}  // namespace

float Mathf::RoundHalfEven(float value, int decimals) {
    if (!std::isfinite(value)) {
        return value;
    }
    double scale = std::pow(10.0, decimals);
    double scaled = static_cast<double>(value) * scale;
    if (!std::isfinite(scaled)) {
        return value;
    }
    return static_cast<float>(RoundHalfEvenDouble(scaled) / scale);
}

float Mathf::Round(float value) {
    if (!std::isfinite(value)) {
        return value;
    }
    return static_cast<float>(RoundHalfEvenDouble(static_cast<double>(value)));
}

}  // namespace engine
