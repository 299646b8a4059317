/*
 * Checks float colours, whose arithmetic covers alpha too, and their conversion to and from 8-bit
 * channels.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Color;
using engine::Color32;

TEST(ColorTest, LerpClampsAndOperatorsWorkPerChannel) {
    EXPECT_EQ(Color::Lerp(Color::clear, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::Lerp(Color::black, Color::red, 4.0f), Color::red);
    EXPECT_EQ(Color::Lerp(Color::black, Color::red, -1.0f), Color::black);
    // Sums are not clamped: both alphas are 1, so the result has alpha 2.
    EXPECT_EQ(Color::red + Color::green, Color(1, 1, 0, 2));
    EXPECT_EQ(Color::white * Color::gray, Color::gray);
    EXPECT_EQ(Color::white * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::clear.a, 0.0f);
    EXPECT_EQ(Color::black.a, 1.0f);
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_EQ(Color::red.WithAlpha(0.25f), Color(1, 0, 0, 0.25f));
}

TEST(ColorTest, Color32RoundTripAndClamping) {
    EXPECT_EQ(Color32(Color::white), Color32(255, 255, 255, 255));
    // Out-of-range channels clamp to 0 or 255, 0.5 * 255 = 127.5 rounds up to 128, and NaN becomes
    // 0.
    EXPECT_EQ(Color32(Color(2.0f, -1.0f, 0.5f, std::nanf(""))), Color32(255, 0, 128, 0));
    Color32 c(10, 20, 30, 40);
    EXPECT_EQ(Color32(c.ToColor()), c);
}
