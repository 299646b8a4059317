/*
 * Checks AnimationCurve evaluation and key editing. Between two keys the curve is a cubic Hermite
 * segment shaped by the left key's out-tangent and the right key's in-tangent; outside the keys it
 * holds the nearest end value. Editing keeps keys sorted by time with no two at the same time, and
 * calls report the resulting index or -1.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Mathf.h"

using engine::AnimationCurve;
using engine::Keyframe;
using engine::Mathf;

namespace {

// The shake envelope shape: steep rise to 1 at 0.2, ease back to 0 at 1.
AnimationCurve Envelope() {
    // The four-argument form takes time, value, in-tangent and out-tangent; the shorter form
    // leaves both tangents flat, which the 0.5 expected at time 0.6 depends on.
    return AnimationCurve{Keyframe(0.0f, 0.0f, 0.0f, 4.0f * Mathf::PI), Keyframe(0.2f, 1.0f),
                          Keyframe(1.0f, 0.0f)};
}

}  // namespace

TEST(AnimationCurveTest, EmptyCurveIsZero) {
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(-3.0f), 0.0f);
}

TEST(AnimationCurveTest, PassesThroughKeysAndHoldsOutside) {
    AnimationCurve curve = Envelope();
    for (const Keyframe& k : curve.keys) {
        EXPECT_FLOAT_EQ(curve.Evaluate(k.time), k.value) << "t " << k.time;
    }
    EXPECT_EQ(curve.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(1.5f), 0.0f);
    AnimationCurve rising = AnimationCurve::Linear(1.0f, 2.0f, 3.0f, 6.0f);
    // Times before 1 and after 3 hold the end values instead of extending the line.
    EXPECT_EQ(rising.Evaluate(0.0f), 2.0f);
    EXPECT_EQ(rising.Evaluate(100.0f), 6.0f);
}

TEST(AnimationCurveTest, HermiteUsesLeftOutAndRightInTangents) {
    struct Case {
        Keyframe k0, k1;
        float t, expected;
    };
    // At the middle of a segment each tangent adds 0.125 * length * slope, with a minus sign for
    // the in-tangent. So an out-tangent of 4 over length 1 gives 0.5, and an in-tangent of -4 over
    // length 2 gives 1. The 99s would throw the result far off if they were used.
    const std::vector<Case> cases = {
        // Flat tangents: a smooth step between the values.
        {Keyframe(0, 0, 0, 0), Keyframe(1, 1, 0, 0), 0.5f, 0.5f},
        {Keyframe(0, 0, 0, 0), Keyframe(1, 1, 0, 0), 0.25f, 0.15625f},
        // Tangents equal to the slope: a straight line.
        {Keyframe(0, 0, 0, 1), Keyframe(1, 1, 1, 0), 0.25f, 0.25f},
        // Only the left key's out-tangent and the right key's in-tangent count.
        {Keyframe(0, 0, 99, 4), Keyframe(1, 0, 0, -99), 0.5f, 0.5f},
        {Keyframe(0, 0, 0, 0), Keyframe(2, 0, -4, 0), 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        AnimationCurve curve{c.k0, c.k1};
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-6f) << "t " << c.t;
    }
    AnimationCurve envelope = Envelope();
    // Halfway to the first peak: 0.5 from the values plus the steep out-tangent's share over a
    // length of 0.2, about 0.814.
    EXPECT_NEAR(envelope.Evaluate(0.1f), 0.5f + 0.125f * 0.2f * 4.0f * Mathf::PI, 1e-5f);
    EXPECT_NEAR(envelope.Evaluate(0.6f), 0.5f, 1e-6f);
}

TEST(AnimationCurveTest, FactoriesAndSteps) {
    AnimationCurve line = AnimationCurve::Linear(0.0f, 10.0f, 4.0f, 2.0f);
    EXPECT_NEAR(line.Evaluate(1.0f), 8.0f, 1e-5f);
    AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 4.0f);
    // A quarter of the way through, the smooth step is 3 * 0.0625 - 2 * 0.015625 = 0.15625, scaled
    // by the rise of 4.
    EXPECT_NEAR(ease.Evaluate(0.5f), 4.0f * 0.15625f, 1e-5f);
    EXPECT_NEAR(ease.Evaluate(1.0f), 2.0f, 1e-5f);
    AnimationCurve constant = AnimationCurve::Constant(0.0f, 1.0f, 3.0f);
    EXPECT_EQ(constant.Evaluate(0.5f), 3.0f);
    AnimationCurve single{Keyframe(5.0f, 7.0f)};
    EXPECT_EQ(single.Evaluate(-100.0f), 7.0f);
    EXPECT_EQ(single.Evaluate(5.0f), 7.0f);
    EXPECT_EQ(single.Evaluate(100.0f), 7.0f);
    // An infinite tangent makes the segment a step that holds the left value.
    AnimationCurve step{Keyframe(0, 1, 0, Mathf::Infinity), Keyframe(1, 5)};
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, KeysStaySortedWithoutDuplicates) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(0.5f, 5.0f), 1);
    // A taken time is refused and the old value 5 stays.
    EXPECT_EQ(curve.AddKey(0.5f, 99.0f), -1);
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve.keys[0].time, 0.0f);
    EXPECT_EQ(curve.keys[1].value, 5.0f);
    EXPECT_EQ(curve.keys[2].time, 1.0f);

    // Moving the first key past the others re-sorts them to 0.5, 1, 2, so its index becomes 2.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2.0f, 20.0f)), 2);
    EXPECT_EQ(curve.keys[0].time, 0.5f);
    EXPECT_EQ(curve.MoveKey(0, Keyframe(1.0f, 0.0f)), -1);  // time taken by another key
    EXPECT_EQ(curve.MoveKey(7, Keyframe(3.0f, 0.0f)), -1);
    curve.RemoveKey(1);
    // An index out of range is ignored, leaving the keys at 0.5 and 2.
    curve.RemoveKey(9);
    ASSERT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve.keys[1], Keyframe(2.0f, 20.0f));
}
