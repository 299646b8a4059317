/*
 * Checks the factor that turns canvas units into screen pixels. A bare CanvasScaler gets its
 * settings and a screen size directly, with no world or canvas behind it, so only the arithmetic
 * of ComputeScaleFactor is under test. One test runs a table of modes and screens, the other feeds
 * in settings that have no sensible factor.
 */
#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::ui {
namespace {

struct ScalerCase {
    UiScaleMode mode;
    ScreenMatchMode match;
    float weight;
    Vector2 screen;
    float expected;
};

// 800 x 600 reference: at weight 0.5 the factor is the geometric mean of the width and height
// ratios.
TEST(CanvasScalerTest, FactorForScreenSizes) {
    // Expand takes the smaller of the two ratios and Shrink the larger: 1080 x 2400 gives 1080 /
    // 800 = 1.35 and 2400 / 600 = 4. Constant pixel size stays at 1 even on 1920 x 1080.
    const ScalerCase cases[] = {
        {UiScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         {1280, 720},
         std::sqrt(1.6f * 1.2f)},
        {UiScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         {1920, 1080},
         std::sqrt(2.4f * 1.8f)},
        {UiScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         {1080, 2400},
         std::sqrt(1.35f * 4.0f)},
        {UiScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0.0f,
         {1920, 1080},
         2.4f},
        {UiScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         1.0f,
         {1920, 1080},
         1.8f},
        {UiScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0.5f, {1080, 2400}, 1.35f},
        {UiScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0.5f, {1080, 2400}, 4.0f},
        {UiScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         {800, 600},
         1.0f},
        {UiScaleMode::ConstantPixelSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         {1920, 1080},
         1.0f},
    };
    for (const ScalerCase& c : cases) {
        // A fresh scaler per row, so that no setting carries over to the next.
        CanvasScaler scaler;
        scaler.SetUiScaleMode(c.mode);
        scaler.SetReferenceResolution({800, 600});
        scaler.SetScreenMatchMode(c.match);
        scaler.SetMatchWidthOrHeight(c.weight);
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " weight " << c.weight;
    }
}

TEST(CanvasScalerTest, DegenerateSettingsStayPositive) {
    CanvasScaler scaler;
    scaler.SetUiScaleMode(UiScaleMode::ScaleWithScreenSize);
    // A zero reference and a zero screen make both ratios 0 / 0. A NaN result would fail this
    // check as well, since no comparison with NaN is true.
    scaler.SetReferenceResolution({0, 0});
    EXPECT_GT(scaler.ComputeScaleFactor({0, 0}), 0.0f);
    scaler.SetUiScaleMode(UiScaleMode::ConstantPixelSize);
    scaler.SetScaleFactor(-3.0f);
    EXPECT_GT(scaler.ComputeScaleFactor({1280, 720}), 0.0f);
}

}  // namespace
}  // namespace engine::ui
