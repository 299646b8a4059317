/*
 * Pins the scalar math helpers with worked numbers, and the smoothing functions also with
 * step-by-step simulations. SmoothDamp and SmoothDampAngle keep their state in a velocity variable
 * owned by the caller, so the loops pass the same one to each step and feed the result back as the
 * next current value. Angles are in degrees, and results that may differ by a full turn are
 * compared through DeltaAngle.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::Mathf;

TEST(MathfTest, SignCountsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so a test of the sign bit alone would wrongly give -1
    // here.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(2.5f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
}

TEST(MathfTest, LerpClampsAndInverseLerpHandlesEqualEnds) {
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 0.25f), 2.5f);
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    EXPECT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 5.0f), 0.5f);
    // Reversed ends work too: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
    EXPECT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 20.0f), 1.0f);
    // Equal ends would divide by zero; the result is defined as 0 whatever the value.
    EXPECT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 7.0f), 0.0f);
}

TEST(MathfTest, SmoothStepTable) {
    struct Case {
        float from, to, t, expected;
    };
    // The third number is a blend factor clamped to 0..1, not a value between the ends. The curve
    // is 3t^2 - 2t^3: t = 0.25 gives 0.1875 - 0.03125 = 0.15625, and t = 0.75 gives 0.84375, so
    // from 2 to 4 the result is 2 + 2 * 0.84375 = 3.6875.
    const std::vector<Case> cases = {
        {0, 1, 0, 0},    {0, 1, 1, 1},   {0, 1, 0.5f, 0.5f},     {0, 1, 0.25f, 0.15625f},
        {0, 10, 2, 10},  {0, 10, -1, 0}, {2, 4, 0.75f, 3.6875f}, {5, -5, 0.5f, 0},
        {7, 7, 0.3f, 7},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::SmoothStep(c.from, c.to, c.t), c.expected, 1e-6f)
            << "SmoothStep(" << c.from << ", " << c.to << ", " << c.t << ")";
    }
}

TEST(MathfTest, SmoothDampOneStepMatchesTheSpring) {
    float velocity = 0.0f;
    // The expected values fit a spring with rate 2 / smoothTime = 2 and x = 2 * 0.1 = 0.2, decayed
    // by 1 / (1 + x + 0.48x^2 + 0.235x^3), about 0.818947. The position is then 1 - 1.2 * 0.818947
    // and the velocity 0.4 * 0.818947.
    float out = Mathf::SmoothDamp(0.0f, 1.0f, velocity, 1.0f, Mathf::Infinity, 0.1f);
    EXPECT_NEAR(out, 0.0172634f, 1e-6f);
    EXPECT_NEAR(velocity, 0.3275789f, 1e-6f);
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    const float smoothTimes[] = {0.05f, 0.1f, 0.3f, 1.0f};
    const float deltas[] = {1.0f / 120.0f, 1.0f / 60.0f, 0.02f, 0.1f, 0.5f, 2.0f};
    const float targets[] = {10.0f, -5.0f};
    for (float smoothTime : smoothTimes) {
        for (float dt : deltas) {
            for (float target : targets) {
                SCOPED_TRACE(::testing::Message() << "smoothTime " << smoothTime << " dt " << dt
                                                  << " target " << target);
                // Position and velocity start afresh for each combination; a leftover velocity
                // would change the next run.
                float current = 0.0f;
                float velocity = 0.0f;
                // Allows ten smooth times plus five steps: smoothTime 1 with dt 0.5 gives 20 + 5 =
                // 25. The extra five matter when dt is longer than the whole budget, as with 0.05
                // and 2, where the quotient truncates to 0.
                int maxSteps = static_cast<int>(10.0f * smoothTime / dt) + 5;
                int steps = 0;
                for (; steps < maxSteps && std::fabs(current - target) > 1e-3f; ++steps) {
                    float next = Mathf::SmoothDamp(current, target, velocity, smoothTime,
                                                   Mathf::Infinity, dt);
                    // Moves monotonically towards the target and never past it.
                    ASSERT_GE((next - current) * Mathf::Sign(target), 0.0f);
                    // Multiplying by the sign of the target lets one comparison serve both
                    // directions: with target -5, a move from 0 to -1 counts as +1 of progress.
                    ASSERT_LE((next - target) * Mathf::Sign(target), 0.0f);
                    current = next;
                }
                // The loop also ends when the step budget runs out, so closeness has to be checked
                // again here.
                EXPECT_NEAR(current, target, 1e-3f) << "after " << steps << " steps";
            }
        }
    }
}

TEST(MathfTest, SmoothDampRespectsMaxSpeed) {
    for (float smoothTime : {0.1f, 0.3f, 1.0f}) {
        for (float dt : {1.0f / 60.0f, 0.1f, 0.5f}) {
            float current = 0.0f;
            float velocity = 0.0f;
            // At speed 5 the 100 units take at least 20 s, or 1200 steps at dt 1/60, which leaves
            // plenty of steps for the slow final approach.
            for (int i = 0; i < 4000; ++i) {
                float next = Mathf::SmoothDamp(current, 100.0f, velocity, smoothTime, 5.0f, dt);
                // The 0.1% slack absorbs float rounding: near 100 neighbouring floats are about
                // 7.6e-6 apart, which divided by dt 1/60 is about 0.0005 of speed, within the
                // 0.005 allowed.
                ASSERT_LE((next - current) / dt, 5.0f * 1.001f)
                    << "smoothTime " << smoothTime << " dt " << dt << " step " << i;
                current = next;
            }
            EXPECT_NEAR(current, 100.0f, 1e-3f);
        }
    }
}

TEST(MathfTest, SmoothDampWithZeroStepOrZeroSmoothTimeStaysFinite) {
    float velocity = 3.0f;
    // At the target with no time passing: stays, and the velocity is zero, not 0 / 0.
    EXPECT_EQ(Mathf::SmoothDamp(2.0f, 2.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 2.0f);
    EXPECT_EQ(velocity, 0.0f);

    velocity = 0.0f;
    // With no time passing the value must not move, even though the target is far away.
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 0.0f);
    EXPECT_TRUE(std::isfinite(velocity));

    velocity = 0.0f;
    float out = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.0f, Mathf::Infinity, 0.02f);
    // Smooth time floored at 0.0001 s: one frame all but reaches the target.
    EXPECT_NEAR(out, 10.0f, 1e-3f);
    EXPECT_LE(out, 10.0f);
    EXPECT_TRUE(std::isfinite(velocity));
}

TEST(MathfTest, SmoothDampThatWouldOvershootLandsOnTheTarget) {
    // Moving fast towards the target: the plain spring step would carry past it.
    float velocity = 100.0f;
    // When a step would pass the target, the result is the target itself and the velocity is
    // cleared, so the next call does not carry on beyond it. The second half mirrors this for a
    // negative target.
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 1.0f, velocity, 0.3f, Mathf::Infinity, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
    velocity = -100.0f;
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, -1.0f, velocity, 0.3f, Mathf::Infinity, 0.1f), -1.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(MathfTest, SmoothDampAngleGoesTheShortWayRound) {
    float velocity = 0.0f;
    float angle = 350.0f;
    for (int i = 0; i < 200; ++i) {
        // The angle is not wrapped: from 350 it climbs towards 370, the nearest equivalent of 10.
        // That is why the final check uses DeltaAngle instead of comparing with 10 directly.
        float next = Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.2f, Mathf::Infinity, 0.02f);
        ASSERT_GE(next, angle);  // up through 360, not down through 180
        angle = next;
    }
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 10.0f), 0.0f, 1e-3f);
}

TEST(MathfTest, DeltaAngleTable) {
    struct Case {
        float current, target, expected;
    };
    // The result lies in (-180, 180], so an exact half turn is +180 whichever way it is asked,
    // including 0 to -180. Whole turns drop out: -400 to 400 is 800 = 2 * 360 + 80.
    const std::vector<Case> cases = {
        {0, 90, 90},   {0, 270, -90},  {350, 10, 20},   {10, 350, -20}, {0, 180, 180},
        {180, 0, 180}, {0, -180, 180}, {0, 540, 180},   {720, 45, 45},  {-90, 90, 180},
        {0, 179, 179}, {0, 181, -179}, {-400, 400, 80}, {45, 45, 0},
    };
    for (const Case& c : cases) {
        float d = Mathf::DeltaAngle(c.current, c.target);
        EXPECT_NEAR(d, c.expected, 1e-4f) << "DeltaAngle(" << c.current << ", " << c.target << ")";
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

TEST(MathfTest, RepeatAndPingPong) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(370.0f, 360.0f), 10.0f);
    // Negative input wraps up into the range, -10 + 360 = 350, where std::fmod would keep the sign
    // and give -10.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10.0f, 360.0f), 350.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(3.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-0.25f, 1.0f), 0.75f);
    // The range is half open: the length itself wraps to 0.
    EXPECT_FLOAT_EQ(Mathf::Repeat(360.0f, 360.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(0.0f, 360.0f), 0.0f);

    EXPECT_FLOAT_EQ(Mathf::PingPong(0.5f, 1.0f), 0.5f);
    // The value climbs to the length and comes back, repeating every two lengths: 1.5 is 0.5 past
    // the peak at 1, so it reads 1 - 0.5.
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(2.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(2.25f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
}

TEST(MathfTest, LerpAndMoveTowardsAngles) {
    // The midpoint may come back as 0 or 360, which DeltaAngle treats as equal.
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, Mathf::LerpAngle(350.0f, 10.0f, 0.5f)), 0.0f, 1e-4f);
    // The short way from 10 to 350 is -20, so a quarter of it gives 10 - 5 = 5.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10.0f, 350.0f, 0.25f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // The remaining 20 degrees are less than the allowed 30, so the result is the target as given,
    // 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathfTest, RoundHalfEvenTable) {
    struct Case {
        float value;
        int decimals;
        float expected;
    };
    // The first three values are exact in binary and so are true ties: 12.5 goes to 12, 37.5 to 38
    // and 62.5 to 62.
    const std::vector<Case> cases = {
        {0.125f, 2, 0.12f},
        {0.375f, 2, 0.38f},
        {0.625f, 2, 0.62f},
        {2.5f, 0, 2.0f},
        {3.5f, 0, 4.0f},
        {-2.5f, 0, -2.0f},
        {-0.125f, 2, -0.12f},
        // 1.005 is stored as 1.00499999..., below the half: rounds down.
        {1.005f, 2, 1.0f},
        {1.23456f, 3, 1.235f},
        {10.0f, 2, 10.0f},
        {0.0f, 2, 0.0f},
        {0.456789f, 2, 0.46f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::RoundHalfEven(c.value, c.decimals), c.expected)
            << "RoundHalfEven(" << c.value << ", " << c.decimals << ")";
    }
    EXPECT_TRUE(std::isinf(Mathf::RoundHalfEven(Mathf::Infinity, 2)));
}

TEST(MathfTest, RoundGoesHalfToEven) {
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::Round(3.5f), 4.0f);
    EXPECT_EQ(Mathf::Round(1.5f), 2.0f);
    EXPECT_EQ(Mathf::Round(-1.5f), -2.0f);
    // The result may be negative zero, which compares equal to 0.
    EXPECT_EQ(Mathf::Round(-0.5f), 0.0f);
    EXPECT_EQ(Mathf::Round(2.6f), 3.0f);
    // The float just below 0.5: adding 0.5 in float would round it up to 1.
    EXPECT_EQ(Mathf::Round(0.49999997f), 0.0f);
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(-3.5f), -4);
    // A plain cast to int would truncate -0.5 to 0; floor must go down to -1.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(MathfTest, ApproximatelyIsRelativeWithATinyFloor) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // A purely relative tolerance would shrink along with 1e-38 and reject it; the small absolute
    // floor accepts it.
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-38f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
    // The tolerance grows with the inputs: at one million it lies between 0.5 and 2, while at 1 a
    // difference of 0.00001 is already too much.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));

    // With an explicit tolerance the difference must be strictly smaller.
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.5f, 0.5f));
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.25f, 0.5f));
}
