#pragma once
#include "engine/math/Vector3.h"

namespace Tarnwick::Utility {

// Scalar helpers of the character code.
struct TarnwickMathf {
    TarnwickMathf() = delete;

    // A uniform point in the horizontal disc of `radius` (m) around center; y stays center.y.
    // Draws from the process-wide generator.
    static engine::Vector3 RandomPositionInCircle(engine::Vector3 center, float radius);
    // A uniform point in the horizontal rectangle around center: `weight` wide along x (drawn
    // first), `lenght` long along z; both ends included; y stays center.y.
    static engine::Vector3 RandomPositionInRectangle(engine::Vector3 center, float lenght,
                                                     float weight);
    // value as a percentage of maxValue: (100 / maxValue) * value. maxValue must be positive.
    static float GetPersent(float value, float maxValue);
    // |a - b| < tolerance, strictly.
    static bool Approximately(float a, float b, float tolerance);
    // min once value reaches max, else value unchanged (values below min pass as they are).
    static float Loop(float value, float min, float max);
    // value snapped to the grid of 1 / part, halves going to the even grid point:
    // (0.3, 4) -> 0.25, (0.375, 4) -> 0.5, (0.625, 4) -> 0.5.
    static float AllocatePart(float value, float part);
    // min <= value <= max.
    static bool InRange(float value, float min, float max);
    // x leaves no remainder when divided by n; by 0 only 0 is divisible.
    static bool IsDivisble(int x, int n);
};

}  // namespace Tarnwick::Utility
