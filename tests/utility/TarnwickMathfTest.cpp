/*
 * Checks small numeric helpers against tables of edge values, and random positions against the
 * bounds of their shape. The random tests seed the global generator first, so they draw the same
 * numbers on each run and can be compared with direct draws.
 */
#include "game/utility/TarnwickMathf.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/math/Random.h"

using engine::Vector3;
using Tarnwick::Utility::TarnwickMathf;

namespace {

// The difference has to be smaller than the tolerance, not equal to it, so even two equal values
// fail with a tolerance of 0.
TEST(TarnwickMathfTest, ApproximatelyIsStrict) {
    struct Case {
        float a, b, tolerance;
        bool expected;
    };
    for (const Case& c : {Case{1.0f, 1.5f, 0.5f, false}, Case{1.0f, 1.25f, 0.5f, true},
                          Case{1.5f, 1.0f, 0.5f, false}, Case{2.0f, 2.0f, 0.0f, false}}) {
        EXPECT_EQ(TarnwickMathf::Approximately(c.a, c.b, c.tolerance), c.expected)
            << c.a << " " << c.b << " " << c.tolerance;
    }
}

TEST(TarnwickMathfTest, AllocatePartRoundsHalvesToEven) {
    struct Case {
        float value, part, expected;
    };
    // The value is rounded to a whole number of parts: 0.375 x 4 = 1.5 goes to 2 and 0.625 x 4 =
    // 2.5 also goes to 2, so both give 2 / 4 = 0.5.
    for (const Case& c :
         {Case{0.3f, 4.0f, 0.25f}, Case{0.375f, 4.0f, 0.5f}, Case{0.625f, 4.0f, 0.5f},
          Case{0.125f, 4.0f, 0.0f}, Case{-0.375f, 4.0f, -0.5f}, Case{1.0f, 3.0f, 1.0f}}) {
        EXPECT_FLOAT_EQ(TarnwickMathf::AllocatePart(c.value, c.part), c.expected)
            << c.value << " / " << c.part;
    }
}

TEST(TarnwickMathfTest, LoopRangeAndPercent) {
    // Reaching the upper end gives the lower one, but a value below the range is returned
    // unchanged.
    EXPECT_EQ(TarnwickMathf::Loop(10.0f, 0.0f, 10.0f), 0.0f);
    EXPECT_EQ(TarnwickMathf::Loop(9.99f, 0.0f, 10.0f), 9.99f);
    EXPECT_EQ(TarnwickMathf::Loop(-5.0f, 0.0f, 10.0f), -5.0f);
    EXPECT_TRUE(TarnwickMathf::InRange(0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(TarnwickMathf::InRange(1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(TarnwickMathf::InRange(1.0001f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(TarnwickMathf::GetPersent(25.0f, 200.0f), 12.5f);
}

TEST(TarnwickMathfTest, IsDivisble) {
    struct Case {
        int x, n;
        bool expected;
    };
    // Zero by zero counts as divisible, any other number by zero does not. INT_MIN % -1 overflows
    // in C++, so that pair cannot simply be handed to the operator.
    for (const Case& c : {Case{0, 0, true}, Case{5, 0, false}, Case{-6, 3, true}, Case{7, 3, false},
                          Case{INT_MIN, -1, true}, Case{INT_MIN, 2, true}}) {
        EXPECT_EQ(TarnwickMathf::IsDivisble(c.x, c.n), c.expected) << c.x << " by " << c.n;
    }
}

TEST(TarnwickMathfTest, RandomPositionsStayInTheirShapeAndHeight) {
    engine::Random::Global().InitState(7);
    const Vector3 center{10.0f, 3.0f, -4.0f};
    float maxX = -1e9f, minX = 1e9f;
    for (int i = 0; i < 2000; ++i) {
        const Vector3 p = TarnwickMathf::RandomPositionInCircle(center, 2.0f);
        EXPECT_EQ(p.y, center.y);
        EXPECT_LE((Vector3{p.x, 0, p.z} - Vector3{center.x, 0, center.z}).Magnitude(), 2.0001f);
        // The first size runs along z and the second along x, each halved around the centre: z is
        // -4 ± 3 and x is 10 ± 1.
        const Vector3 r = TarnwickMathf::RandomPositionInRectangle(center, 6.0f, 2.0f);
        EXPECT_EQ(r.y, center.y);
        EXPECT_GE(r.x, 9.0f);
        EXPECT_LE(r.x, 11.0f);
        EXPECT_GE(r.z, -7.0f);
        EXPECT_LE(r.z, -1.0f);
        maxX = std::max(maxX, r.x);
        minX = std::min(minX, r.x);
    }
    // Spread over the whole width, not stuck at a point.
    EXPECT_GT(maxX - minX, 1.9f);
}

TEST(TarnwickMathfTest, RectangleDrawsTheWidthFirst) {
    engine::Random::Global().InitState(3);
    const Vector3 p = TarnwickMathf::RandomPositionInRectangle(Vector3::zero, 4.0f, 2.0f);
    // Seeding again replays the same sequence. Swapping the two draws inside the helper would move
    // the positions for a given seed.
    engine::Random::Global().InitState(3);
    const float x = engine::Random::Global().Range(-1.0f, 1.0f);
    const float z = engine::Random::Global().Range(-2.0f, 2.0f);
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.z, z);
}

}  // namespace
