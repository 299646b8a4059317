/*
 * Derives a canvas scale factor from the screen size and writes it into the Canvas beside it.
 * Apply looks the canvas up on each call and hands it the result of ComputeScaleFactor, which
 * changes nothing itself. It has to run before Canvas::PlaceForScreen, which divides the screen by
 * that factor.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
    float factor = scaleFactor_;
    if (uiScaleMode_ == UiScaleMode::ScaleWithScreenSize) {
        // A zero reference would divide by zero: treated as one pixel.
        const float rw = Mathf::Max(referenceResolution_.x, 1.0f);
        const float rh = Mathf::Max(referenceResolution_.y, 1.0f);
        // Both ratios are above zero because each side is at least one pixel, which the logarithms
        // below rely on.
        const float w = Mathf::Max(screenSize.x, 1.0f) / rw;
        const float h = Mathf::Max(screenSize.y, 1.0f) / rh;
        switch (screenMatchMode_) {
            case ScreenMatchMode::MatchWidthOrHeight: {
                // Blended in log space, so that a wide and a tall screen of the same area get
                // the same factor at weight 0.5.
                const float t = Mathf::Clamp01(matchWidthOrHeight_);
                const float logW = std::log2(w), logH = std::log2(h);
                // For a 1600x300 screen and an 800x600 reference, w is 2 and h is 0.5; their logs
                // 1 and -1 meet at 0 for weight 0.5, giving factor 1, where a plain average would
                // give 1.25.
                factor = std::exp2(logW + (logH - logW) * t);
                break;
            }
            case ScreenMatchMode::Expand:
                factor = Mathf::Min(w, h);
                break;
            case ScreenMatchMode::Shrink:
                factor = Mathf::Max(w, h);
                break;
        }
    }
    // The constant mode passes through here too, so a scaleFactor_ of zero, NaN or infinity comes
    // out as 0.0001.
    return factor > 0.0001f && std::isfinite(factor) ? factor : 0.0001f;
}

void CanvasScaler::Apply(Vector2 screenSize) {
    Canvas* canvas = GetSceneObject().GetComponent<Canvas>();
    // A world-space canvas keeps the scale factor and reference pixels it already has.
    if (!canvas || canvas->GetRenderMode() == RenderMode::WorldSpace)
        return;
    canvas->SetScaleFactor(ComputeScaleFactor(screenSize));
    canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
}

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& type) {
    type.Setting("uiScaleMode", &CanvasScaler::uiScaleMode_);
    type.Setting("scaleFactor", &CanvasScaler::scaleFactor_).Range(0.0001, 1000);
    type.Setting("referenceResolution", &CanvasScaler::referenceResolution_)
        .Unit("px")
        .Range(0, 100000);
    type.Setting("screenMatchMode", &CanvasScaler::screenMatchMode_);
    type.Setting("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight_).Range(0, 1);
    type.Setting("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit_);
}

}  // namespace engine::ui
