/*
 * Checks a seeded random generator on two fronts: that a seed fixes the output bit for bit, and
 * that the floats, integers and points derived from it keep their ranges and spread. The tests
 * before the last one build their own generators from fixed seeds, so even the statistical bounds
 * give the same result on each run. The last test uses the shared global instance and reseeds it
 * before each reading, so earlier use of it does not matter.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

using engine::Random;
using engine::Vector2;
using engine::Vector3;

TEST(RandomTest, SameSeedSameSequence) {
    Random a(42);
    Random b(42);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(a.NextUInt(), b.NextUInt());
    }
    Random c(43);
    Random d(42);
    int same = 0;
    for (int i = 0; i < 100; ++i) {
        same += c.NextUInt() == d.NextUInt() ? 1 : 0;
    }
    // Unrelated 32-bit streams would almost surely not match once in 100 draws; the limit leaves
    // room for a chance match or two.
    EXPECT_LT(same, 3);

    // InitState restarts the sequence.
    Random e(7);
    std::vector<float> first;
    for (int i = 0; i < 10; ++i) {
        first.push_back(e.Value());
    }
    e.InitState(7);
    for (float v : first) {
        EXPECT_EQ(e.Value(), v);
    }
}

TEST(RandomTest, SequenceIsPinnedAcrossBuilds) {
    // Recorded scenarios replay from a seed: the generator's output must never drift.
    Random zero(0);
    EXPECT_EQ(zero.NextUInt(), 0xe308dc58u);
    EXPECT_EQ(zero.NextUInt(), 0x4392d0e4u);
    Random r(12345);
    EXPECT_EQ(r.NextUInt(), 0x1eea3cc1u);
    EXPECT_EQ(r.NextUInt(), 0x1a40a62eu);
    EXPECT_EQ(r.NextUInt(), 0xfc4cd240u);
    EXPECT_EQ(r.NextUInt(), 0xdffc5b56u);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    Random r(1);
    bool sawZero = false;
    bool sawOne = false;
    double sum = 0.0;
    // 2^26 draws at 2^-24 each give about four expected hits per end.
    const int draws = 1 << 26;  // both ends have probability 2^-24 per draw
    int n = 0;
    for (; n < draws && !(sawZero && sawOne); ++n) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sawZero = sawZero || v == 0.0f;
        sawOne = sawOne || v == 1.0f;
        sum += v;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
    // The loop increments n after each completed draw, so n is the exact sample count even when it
    // stops early.
    EXPECT_NEAR(sum / n, 0.5, 0.01);

    // Range maps 0 and 1 onto the ends exactly, in either order of the ends.
    Random s(2);
    for (int i = 0; i < 10000; ++i) {
        float v = s.Range(-3.0f, 32.0f);
        ASSERT_GE(v, -3.0f);
        ASSERT_LE(v, 32.0f);
        float w = s.Range(5.0f, 1.0f);
        ASSERT_GE(w, 1.0f);
        ASSERT_LE(w, 5.0f);
    }
    EXPECT_EQ(s.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, IntRangeExcludesTheMaximumAndIsEven) {
    Random r(3);
    int counts[6] = {};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        int v = r.Range(0, 6);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 6);
        ++counts[v];
    }
    for (int c : counts) {
        // 60000 draws over six values give 10000 per bucket, with 1000 allowed either way.
        EXPECT_NEAR(c, draws / 6, draws / 60);
    }
    for (int i = 0; i < 1000; ++i) {
        int v = r.Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
    }
    // An empty or reversed range returns its first argument, and a range of width one has a single
    // possible result.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 3), 5);
    EXPECT_EQ(r.Range(9, 10), 9);
    // INT_MAX - INT_MIN is 4294967295, which does not fit in a signed 32-bit int.
    for (int i = 0; i < 100; ++i) {
        int v = r.Range(INT_MIN, INT_MAX);  // the full span must not overflow
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, PointsInsideTheUnitCircleAndSphere) {
    Random r(4);
    int innerHalf = 0;
    const int draws = 40000;
    Vector2 mean;
    for (int i = 0; i < draws; ++i) {
        Vector2 p = r.InsideUnitCircle();
        ASSERT_LE(p.Magnitude(), 1.0f);
        innerHalf += p.Magnitude() < 0.5f ? 1 : 0;
        // Dividing before adding builds the average directly; for an even spread it stays close to
        // the centre.
        mean += p / static_cast<float>(draws);
    }
    // Uniform over the area: a quarter of the points lie within radius 0.5.
    EXPECT_NEAR(innerHalf / static_cast<double>(draws), 0.25, 0.01);
    EXPECT_LT(mean.Magnitude(), 0.02f);

    for (int i = 0; i < 10000; ++i) {
        ASSERT_LE(r.InsideUnitSphere().Magnitude(), 1.0f);
        ASSERT_NEAR(r.OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
    }
}

TEST(RandomTest, GlobalIsOneSeedableInstance) {
    EXPECT_EQ(&Random::Global(), &Random::Global());
    Random::Global().InitState(99);
    float a = Random::Global().Value();
    Random::Global().InitState(99);
    EXPECT_EQ(Random::Global().Value(), a);
}
