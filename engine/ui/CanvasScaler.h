#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

template <class T>
class TypeBuilder;

}  // namespace engine

namespace engine::ui {

// How a CanvasScaler picks the canvas scale factor.
enum class UiScaleMode {
    ConstantPixelSize,   // scaleFactor as set
    ScaleWithScreenSize  // scaled from referenceResolution to the screen
};
// How ScaleWithScreenSize weighs width and height when the screen's shape differs from the
// reference's.
enum class ScreenMatchMode {
    MatchWidthOrHeight,  // blend of the two, by matchWidthOrHeight (0 width, 1 height)
    Expand,              // the smaller factor: the reference area always fits on the screen
    Shrink               // the larger factor: the reference area always covers the screen
};

// Sets the scale factor of the canvas on its object every frame, from the screen size.
class CanvasScaler final : public Component {
public:
    UiScaleMode GetUiScaleMode() const { return uiScaleMode_; }
    void SetUiScaleMode(UiScaleMode mode) { uiScaleMode_ = mode; }
    // ConstantPixelSize: screen pixels per canvas unit.
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor) { scaleFactor_ = factor; }
    // ScaleWithScreenSize: the screen size (pixels) the layout was designed for.
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 size) { referenceResolution_ = size; }
    ScreenMatchMode GetScreenMatchMode() const { return screenMatchMode_; }
    void SetScreenMatchMode(ScreenMatchMode mode) { screenMatchMode_ = mode; }
    // 0 follows the width, 1 the height, in between a geometric blend.
    float MatchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float weight) { matchWidthOrHeight_ = weight; }
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float value) { referencePixelsPerUnit_ = value; }

    // The factor these settings give on a screen of `screenSize` pixels (always > 0).
    float ComputeScaleFactor(Vector2 screenSize) const;
    // Writes the factor into the canvas on this object (the UI system calls it every frame).
    void Apply(Vector2 screenSize);

    static void Describe(TypeBuilder<CanvasScaler>& type);

private:
    UiScaleMode uiScaleMode_ = UiScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0.0f;
    float referencePixelsPerUnit_ = 100.0f;
};

}  // namespace engine::ui
