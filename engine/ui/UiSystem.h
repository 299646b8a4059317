#pragma once

#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/math/Vector2.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class Canvas;
class Graphic;
class Selectable;

// What the UI did in the last frame.
struct UiStats {
    int canvases = 0;
    int graphics = 0;
    int quads = 0;
    int batches = 0;  // draw calls of the UI pass
    friend bool operator==(const UiStats&, const UiStats&) = default;
};

// The retained UI in the frame loop. In BeginFrame, right after the input system polled (so
// before physics steps and every OnFrame): lay out every canvas for the screen size, then let the
// current event system's input module turn this frame's input events into pointer events. A
// button pressed by a pointer is thus pressed for every reader in the frame. In the render step
// it hands the canvases' quads to the renderer, which draws them after the 3D scene and
// post-processing and before the immediate-mode GUI.
class UiSystem final : public WorldSystem {
public:
    UiSystem();
    ~UiSystem() override;

    // The UI system of the current world, or null.
    static UiSystem* Current();

    void BeginFrame() override;
    void Render() override;

    // Lays out every root canvas for `screenSize` pixels and gathers the graphics in draw order.
    // BeginFrame does this with the Screen size; tests call it directly.
    void Layout(Vector2 screenSize);
    // The topmost graphic under `screenPoint` that takes pointers; false for none.
    bool Raycast(Vector2 screenPoint, RaycastResult& result) const;
    // Appends the frame's UI quads to `frame` (screen pixels). The renderer calls it.
    void BuildDrawList(RenderFrame& frame);

    // Screen pixels per input coordinate unit (window points): > 1 on dense displays.
    float PointerScale() const { return pointerScale_; }
    void SetPointerScale(float scale) { pointerScale_ = scale > 0.0f ? scale : 1.0f; }
    // Outlines every UI rectangle (debug key F4).
    bool showOutlines = false;

    const UiStats& LastStats() const { return stats_; }
    // Graphics of the last layout in draw order (back to front).
    const std::vector<Graphic*>& DrawOrder() const { return graphics_; }

private:
    struct CanvasEntry {
        Canvas* canvas = nullptr;
        int order = 0;  // creation order, to keep sorting stable
        int firstGraphic = 0, endGraphic = 0;
    };
    std::vector<Canvas*> scratchCanvases_;
    std::vector<CanvasEntry> canvases_;
    std::vector<Graphic*> graphics_;
    std::vector<Selectable*> selectables_;
    std::vector<class RectTransform*> rects_;
    float pointerScale_ = 1.0f;
    bool hooked_ = false;
    Vector2 screenSize_{1280.0f, 720.0f};
    UiStats stats_;

    void Gather(class Transform& node, int canvasIndex, int& depth);
};

}  // namespace engine::ui
