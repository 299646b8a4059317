#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "engine/math/Mathf.h"

using engine::Mathf;

TEST(PerlinTest, StaysInUnitRangeAndVaries) {
    float lo = 1.0f;
    float hi = 0.0f;
    for (int i = -200; i <= 200; ++i) {
        for (int j = -50; j <= 50; ++j) {
            float v = Mathf::PerlinNoise(i * 0.173f, j * 0.291f);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            lo = Mathf::Min(lo, v);
            hi = Mathf::Max(hi, v);
        }
    }
    // Real noise spreads well around the middle, not a constant.
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
}

TEST(PerlinTest, IsDeterministicAndHalfAtLatticePoints) {
    for (float x : {0.3f, 7.77f, 31.5f, -4.2f, 1000.25f}) {
        for (float y : {0.0f, 1.0f, 2.0f}) {
            EXPECT_EQ(Mathf::PerlinNoise(x, y), Mathf::PerlinNoise(x, y));
        }
    }
    for (int x = -3; x <= 3; ++x) {
        for (int y = 0; y <= 2; ++y) {
            EXPECT_FLOAT_EQ(Mathf::PerlinNoise(static_cast<float>(x), static_cast<float>(y)), 0.5f);
        }
    }
    // Period 256.
    EXPECT_EQ(Mathf::PerlinNoise(3.25f, 1.75f), Mathf::PerlinNoise(3.25f + 256.0f, 1.75f));
}

TEST(PerlinTest, IsSmoothAndRowsDiffer) {
    // A small step in x changes the value by a small amount (the gradient is bounded).
    for (float x = 0.0f; x < 32.0f; x += 0.37f) {
        float a = Mathf::PerlinNoise(x, 1.0f);
        float b = Mathf::PerlinNoise(x + 0.001f, 1.0f);
        ASSERT_LT(std::fabs(a - b), 0.01f) << "x " << x;
    }
    // Across cell borders, in both directions, away from the lattice rows too.
    for (float y : {0.64f, 20.3f, 81.5f}) {
        for (int cell = 1; cell < 40; ++cell) {
            const float x = static_cast<float>(cell);
            ASSERT_LT(
                std::fabs(Mathf::PerlinNoise(x - 0.001f, y) - Mathf::PerlinNoise(x + 0.001f, y)),
                0.01f)
                << "x " << x << " y " << y;
            ASSERT_LT(
                std::fabs(Mathf::PerlinNoise(y, x - 0.001f) - Mathf::PerlinNoise(y, x + 0.001f)),
                0.01f)
                << "x " << y << " y " << x;
        }
    }
    // The fixed rows 0, 1 and 2 give different signals over the same x.
    float differences01 = 0.0f;
    float differences12 = 0.0f;
    for (float x = 0.05f; x < 32.0f; x += 0.25f) {
        differences01 += std::fabs(Mathf::PerlinNoise(x, 0.0f) - Mathf::PerlinNoise(x, 1.0f));
        differences12 += std::fabs(Mathf::PerlinNoise(x, 1.0f) - Mathf::PerlinNoise(x, 2.0f));
    }
    EXPECT_GT(differences01, 1.0f);
    EXPECT_GT(differences12, 1.0f);
}

TEST(PerlinTest, NonFiniteInputGivesTheMiddle) {
    EXPECT_EQ(Mathf::PerlinNoise(Mathf::Infinity, 0.0f), 0.5f);
    EXPECT_EQ(Mathf::PerlinNoise(std::nanf(""), 1.0f), 0.5f);
}
