#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

template <class T>
class TypeBuilder;
class Camera;

}  // namespace engine

namespace engine::ui {

class RectTransform;

// How a canvas is placed.
enum class RenderMode {
    ScreenSpaceOverlay,  // over the whole screen, one canvas unit = scaleFactor pixels
    ScreenSpaceCamera,   // over the screen too, as a plane planeDistance in front of worldCamera
    WorldSpace,          // a rectangle in the world, placed by its own transform
};

// The root of a UI hierarchy: everything below it with a RectTransform is laid out in its
// rectangle, drawn after the 3D scene and post-processing (canvases by sortingOrder, elements in
// hierarchy order, later on top), and hit by pointers through its GraphicRaycaster. A canvas
// inside another canvas is part of that canvas and has no effect of its own.
class Canvas final : public Component {
public:
    RenderMode GetRenderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
    // Canvases draw in ascending order; equal orders keep creation order.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Screen pixels per canvas unit. A CanvasScaler on the same object sets it every frame.
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor);
    // The camera of a ScreenSpaceCamera canvas (without one it behaves as an overlay canvas), and
    // the camera pointers are tested through for a WorldSpace canvas (null: the main camera).
    Camera* WorldCamera() const;
    void SetWorldCamera(Camera* camera);
    // Metres from the camera to a ScreenSpaceCamera canvas.
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float metres) { planeDistance_ = metres; }
    bool PixelPerfect() const { return pixelPerfect_; }
    void SetPixelPerfect(bool on) { pixelPerfect_ = on; }
    int TargetDisplay() const { return targetDisplay_; }
    void SetTargetDisplay(int display) { targetDisplay_ = display; }
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float value) { referencePixelsPerUnit_ = value; }

    // The camera pointers see this canvas through: null for overlay canvases (and camera
    // canvases without a camera).
    Camera* EventCamera() const;
    // True when no canvas sits above this one.
    bool IsRootCanvas() const;
    // The outermost canvas this one belongs to (itself when it is a root).
    Canvas& RootCanvas();
    RectTransform* Rect() const;

    // Places the canvas for a screen of `screenSize` pixels: its rectangle, and for the screen
    // modes its transform. Called by the UI system before layout.
    void PlaceForScreen(Vector2 screenSize);

    static void Describe(TypeBuilder<Canvas>& type);

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.0f;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    bool pixelPerfect_ = false;
    int targetDisplay_ = 0;
    float referencePixelsPerUnit_ = 100.0f;
};

}  // namespace engine::ui
