/*
 * Pins the numeric behaviour of the 3D vector type, with shorter checks of the 2D and 4D ones.
 * Exact equality is used where the float result must be exact, such as whole-number arithmetic or
 * landing on a target, and Near or a tolerance where roots and angles round. Degenerate input has
 * its own cases: zero or tiny vectors, opposite directions and blend factors outside 0 to 1. The
 * damping tests feed each result and the velocity back into the next call, as a caller would per
 * frame.
 */
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/math/Vector4.h"
#include "tests/math/MathExpect.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// With right, up and forward on +x, +y and +z, each cross product of two axes in cyclic order
// gives the third. Swapping the operands would flip the sign.
TEST(Vector3Test, AxesAreLeftHanded) {
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
    EXPECT_EQ(-Vector3::forward, Vector3::back);
    EXPECT_EQ(-Vector3::up, Vector3::down);
    EXPECT_EQ(-Vector3::right, Vector3::left);
}

TEST(Vector3Test, ArithmeticAndIndexing) {
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v + Vector3(1, 1, 1), Vector3(2, 3, 4));
    EXPECT_EQ(2.0f * v, v * 2.0f);
    EXPECT_EQ(v / 2.0f, Vector3(0.5f, 1, 1.5f));
    v += Vector3::one;
    v *= 2.0f;
    // Traced from (1, 2, 3): adding one gives (2, 3, 4), and doubling gives (4, 6, 8).
    EXPECT_EQ(v, Vector3(4, 6, 8));
    v[2] = 0.0f;
    EXPECT_EQ(v[0], 4.0f);
    EXPECT_EQ(v[1], 6.0f);
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_NE(v, Vector3::zero);
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 3, 4)), Vector3(1, 3, 3));
    EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(2, 3, 4)), Vector3(2, 5, 4));
}

TEST(Vector3Test, NormalizedIsUnitOrZeroForTinyVectors) {
    EXPECT_FLOAT_EQ(Vector3(3, 4, 12).Normalized().Magnitude(), 1.0f);
    // 9 + 16 + 144 is 169, a perfect square, so the length can be compared exactly.
    EXPECT_EQ(Vector3(3, 4, 12).Magnitude(), 13.0f);
    // A vector this short has no reliable direction, so the result is zero instead of a magnified
    // rounding error.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::zero);
    Vector3 v{0, 0, -5};
    // Normalize changes the vector in place, while Normalized above returns the result.
    v.Normalize();
    EXPECT_EQ(v, Vector3::back);
}

TEST(Vector3Test, AngleAndSignedAngleTable) {
    // Angle ignores the turning sense, so left and right of forward both give 90. SignedAngle
    // takes its sign from the axis: about up, forward to right is +90 and forward to left is -90.
    // A zero vector gives 0 from both, not NaN.
    struct Case {
        Vector3 from, to, axis;
        float angle, signedAngle;
    };
    const std::vector<Case> cases = {
        {Vector3::forward, Vector3::right, Vector3::up, 90, 90},
        {Vector3::forward, Vector3::left, Vector3::up, 90, -90},
        {Vector3::up, Vector3::forward, Vector3::right, 90, 90},
        {Vector3::right, Vector3::up, Vector3::forward, 90, 90},
        {Vector3::right, Vector3(1, 1, 0), Vector3::forward, 45, 45},
        {Vector3::right, Vector3::right * 3.0f, Vector3::up, 0, 0},
        {Vector3::right, Vector3::left, Vector3::up, 180, 180},
        {Vector3::zero, Vector3::up, Vector3::up, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f) << c.from << " -> " << c.to;
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.signedAngle, 1e-3f)
            << c.from << " -> " << c.to << " about " << c.axis;
    }
}

TEST(Vector3Test, SlerpTurnsDirectionAndInterpolatesLength) {
    Vector3 a = Vector3::right;
    Vector3 b = Vector3::forward * 3.0f;
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        Vector3 s = Vector3::Slerp(a, b, t);
        // Length and angle are blended separately. At t = 0.5 the length is 2 and the turn is 45
        // degrees, where a straight-line blend would give (0.5, 0, 1.5), about 1.58 long.
        EXPECT_NEAR(s.Magnitude(), 1.0f + 2.0f * t, 1e-5f) << "t " << t;
        EXPECT_NEAR(Vector3::Angle(a, s), 90.0f * t, 1e-3f) << "t " << t;
    }
    EXPECT_TRUE(Near(Vector3::Slerp(a, b, 0.5f), Vector3(1, 0, 1).Normalized() * 2.0f));
    EXPECT_TRUE(Near(Vector3::Slerp(a, b, 2.0f), b));  // t clamped
    EXPECT_TRUE(Near(Vector3::Slerp(a, b, -1.0f), a));

    // Opposite directions: still a half-way turn of unit length, perpendicular to both.
    Vector3 half = Vector3::Slerp(Vector3::right, Vector3::left, 0.5f);
    EXPECT_NEAR(half.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::right), 0.0f, 1e-5f);

    // A zero end has no direction: plain straight-line blend.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::zero, Vector3::up * 2.0f, 0.5f), Vector3::up));
}

TEST(Vector3Test, ProjectReflectClampMoveTowards) {
    // Reflection removes twice the part along the normal: the dot product is -1, so y goes from -1
    // to 1 while x stays.
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0));
    // The axis need not be unit length: the dot product 15 divided by the squared length 25, times
    // 5, gives y = 3.
    EXPECT_TRUE(Near(Vector3::Project(Vector3(2, 3, 4), Vector3::up * 5.0f), Vector3(0, 3, 0)));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(Vector3(2, 3, 4), Vector3::up), Vector3(2, 0, 4)));
    // Projecting on a zero vector would divide by zero, so it has to return zero.
    EXPECT_EQ(Vector3::Project(Vector3(2, 3, 4), Vector3::zero), Vector3::zero);
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2.0f), Vector3(0, 0, 2)));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 1, 0), 2.0f), Vector3(0, 1, 0));
    EXPECT_TRUE(
        Near(Vector3::MoveTowards(Vector3::zero, Vector3(10, 0, 0), 3.0f), Vector3(3, 0, 0)));
    // The remaining distance 1 is less than the step 3, so the result is the target itself,
    // without overshoot.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, Vector3(1, 0, 0), 3.0f), Vector3(1, 0, 0));
    // The difference is (0, 3, 4), a 3-4-5 triangle.
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
    EXPECT_TRUE(Near(Vector3::Lerp(Vector3::zero, Vector3(2, 4, 6), 0.5f), Vector3(1, 2, 3)));
    EXPECT_EQ(Vector3::Lerp(Vector3::zero, Vector3(2, 4, 6), 3.0f), Vector3(2, 4, 6));
}

TEST(Vector3Test, SmoothDampConvergesAndLandsOnTheTarget) {
    const Vector3 target{0, 0, -4};
    for (float smoothTime : {0.05f, 0.2f, 1.0f}) {
        for (float dt : {1.0f / 60.0f, 0.02f, 0.25f}) {
            Vector3 current{1, 2, 3};
            Vector3 velocity;
            float previousDistance = Vector3::Distance(current, target);
            // Stopping on exact equality saves steps once the target is reached. The time steps
            // include 0.25 s against a smooth time of 0.05 s, where a plain explicit integration
            // would become unstable.
            for (int i = 0; i < 2000 && current != target; ++i) {
                current =
                    Vector3::SmoothDamp(current, target, velocity, smoothTime, Mathf::Infinity, dt);
                float distance = Vector3::Distance(current, target);
                // The distance may not grow from one step to the next, which rules out overshoot
                // and oscillation; 1e-6 absorbs rounding.
                ASSERT_LE(distance, previousDistance + 1e-6f);
                previousDistance = distance;
            }
            EXPECT_TRUE(Near(current, target, 1e-3f))
                << "smoothTime " << smoothTime << " dt " << dt;
        }
    }
    // Moving fast towards the target, a step would pass it: it lands on it and stops.
    Vector3 velocity{0, 0, 100};
    // The velocity argument is both input and output. It must come back as zero, or the leftover
    // speed would push the next call off the target.
    Vector3 out =
        Vector3::SmoothDamp(Vector3::zero, Vector3(0, 0, 1), velocity, 0.1f, Mathf::Infinity, 0.1f);
    EXPECT_EQ(out, Vector3(0, 0, 1));
    EXPECT_EQ(velocity, Vector3::zero);
}

TEST(Vector3Test, SmoothDampMaxSpeedLimitsTheStep) {
    Vector3 current;
    Vector3 velocity;
    for (int i = 0; i < 300; ++i) {
        Vector3 next =
            Vector3::SmoothDamp(current, Vector3(100, 0, 0), velocity, 0.3f, 2.0f, 0.02f);
        // A step may cover at most 2 x 0.02 = 0.04 units, plus 0.1 percent for rounding. In 300
        // steps that is about 12 units, so the target at 100 stays far off and the cap matters
        // throughout.
        ASSERT_LE(Vector3::Distance(next, current) / 0.02f, 2.0f * 1.001f);
        current = next;
    }
}

TEST(Vector3Test, ConversionsAndHashing) {
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector3(Vector2(1, 2), 5.0f), Vector3(1, 2, 5));
    EXPECT_EQ(Vector3(1, 2, 3).XY(), Vector2(1, 2));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1.0f), Vector4(1, 2, 3, 1));
    EXPECT_EQ(Vector4(1, 2, 3, 4).XYZ(), Vector3(1, 2, 3));
    std::hash<Vector3> hash;
    // 0.0f and -0.0f compare equal but differ in their bits, so the hash has to treat them alike
    // or equal vectors would land in different buckets.
    EXPECT_EQ(hash(Vector3(0.0f, -0.0f, 1.0f)), hash(Vector3(-0.0f, 0.0f, 1.0f)));
    // The same components in another order should hash differently, which a plain sum or xor of
    // them would not do.
    EXPECT_NE(hash(Vector3(1, 2, 3)), hash(Vector3(3, 2, 1)));
}

TEST(Vector2Test, BasicsAndSignedAngle) {
    EXPECT_FLOAT_EQ(Vector2(3, 4).Magnitude(), 5.0f);
    EXPECT_EQ(Vector2(1e-7f, 0).Normalized(), Vector2::zero);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    // Counter-clockwise turns are positive in 2D, so reversing the operands flips the sign.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-4f);
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
    Vector2 velocity;
    Vector2 current;
    // 500 steps of 0.02 s make 10 s, fifty times the smooth time, which is ample for settling
    // within 1e-3.
    for (int i = 0; i < 500; ++i) {
        current =
            Vector2::SmoothDamp(current, Vector2(3, -1), velocity, 0.2f, Mathf::Infinity, 0.02f);
    }
    EXPECT_TRUE(Near(current, Vector2(3, -1), 1e-3f));
}
