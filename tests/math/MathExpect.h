/*
 * Gives the math tests predicates that return an AssertionResult, meant to be wrapped in
 * EXPECT_TRUE so the message built here reaches the test log.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// Tolerant comparisons for the math tests; on failure they print both values.

inline ::testing::AssertionResult Near(const engine::Vector3& a, const engine::Vector3& b,
                                       float tolerance = 1e-5f) {
    // The tolerance bounds the length of the difference, not each component. A NaN length fails
    // the comparison and so falls through to the failure below.
    if ((a - b).Magnitude() <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << a << " is not within " << tolerance << " of " << b;
}

// The 2D overload follows the same rule as the 3D one.
inline ::testing::AssertionResult Near(const engine::Vector2& a, const engine::Vector2& b,
                                       float tolerance = 1e-5f) {
    if ((a - b).Magnitude() <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << a << " is not within " << tolerance << " of " << b;
}

// Same rotation (q and -q count as the same), within tolerance degrees.
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& a,
                                               const engine::Quaternion& b,
                                               float toleranceDegrees = 0.01f) {
    // The angle is kept in a variable so the failure message can report how far apart the
    // rotations are.
    float angle = engine::Quaternion::Angle(a, b);
    if (angle <= toleranceDegrees) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << a << " and " << b << " differ by " << angle << " degrees";
}
