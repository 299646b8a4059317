#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

template <class T>
class TypeBuilder;
class Camera;

}  // namespace engine

namespace engine::ui {

class Canvas;
class RectTransform;
class UiDrawList;

// Base of everything a canvas draws (Image, Text). A graphic fills its object's RectTransform;
// pointers hit it where that rectangle is, when raycastTarget is on. Shown while its component
// is enabled and its object active in the hierarchy.
class Graphic : public Component {
public:
    // Colour of the graphic (multiplied with the sprite or glyphs).
    Color GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    // Whether pointers can hit this graphic. Off: pointers pass through to what lies beneath.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    // A tint multiplied on top of the colour: buttons show their states through it.
    Color TintColor() const { return tint_; }
    void SetTintColor(const Color& tint) { tint_ = tint; }
    // color x tint.
    Color DrawColor() const;

    RectTransform* Rect() const;
    // The canvas this graphic belongs to (the nearest among its parents), or null.
    Canvas* GetCanvas() const;
    // Position in the canvas's draw order, set by the UI system each frame (later = on top).
    int Depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }

    // Whether `screenPoint` hits the graphic, seen through `camera` (null for overlay). The base
    // tests the rectangle.
    virtual bool Raycast(Vector2 screenPoint, const Camera* camera) const;
    // Adds the graphic's quads, in its local space, to `list`.
    virtual void Populate(UiDrawList& list) const = 0;

    static void Describe(TypeBuilder<Graphic>& type);

private:
    Color color_ = Color::white;
    Color tint_ = Color::white;
    bool raycastTarget_ = true;
    int depth_ = 0;
};

}  // namespace engine::ui
