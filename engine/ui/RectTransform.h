#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Rect.h"

namespace engine {

template <class T>
class TypeBuilder;

}  // namespace engine

namespace engine::ui {

// The rectangle of a UI element, laid out inside its parent's rectangle. Every UI element (and
// the canvas itself) carries one next to its Transform; the UI system's layout pass writes the
// Transform's local position from it, so that world corners and hit tests follow screen-size and
// parent changes. Units are canvas units (screen pixels divided by the canvas scale factor);
// x grows right, y grows up.
//
// - anchorMin / anchorMax: fractions (0..1) of the parent rectangle; equal anchors pin a point,
//   different ones stretch the element with the parent.
// - pivot: fraction of the element's own size about which it is placed (and rotated).
// - anchoredPosition: offset of the pivot from the anchor reference point.
// - sizeDelta: the size when both anchors coincide; otherwise what is added to the anchored span.
class RectTransform final : public Component {
public:
    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 value) { anchorMin_ = value; }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 value) { anchorMax_ = value; }
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 value) { pivot_ = value; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 value) { anchoredPosition_ = value; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 value) { sizeDelta_ = value; }
    // Lower-left and upper-right corners relative to the anchors (the other way to say
    // anchoredPosition and sizeDelta).
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 value);

    // Places the pivot at `position` in the parent's local space (canvas units, as a Transform's
    // local position would be), by changing anchoredPosition; z goes to the Transform.
    void SetLocalPosition(const Vector3& position);
    // Sets the size along one axis (0 = x, 1 = y) to `size`, whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in this element's local space: the pivot is at (0, 0). Current as of the last
    // layout (Layout() brings it up to date at once).
    Rect GetRect() const;
    // Corners in world space (screen pixels for overlay canvases): lower-left, upper-left,
    // upper-right, lower-right.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    void GetLocalCorners(Vector3 (&corners)[4]) const;

    // The parent's rectangle, or null at the top of a UI hierarchy.
    RectTransform* ParentRect() const;
    // Recomputes this element's rectangle from its parent's (which must be current) and writes
    // the Transform's local x and y. Called top-down by the UI system every frame; call it on a
    // subtree after moving things around to read fresh corners at once.
    void Layout();
    // Layout of this element and all its descendants.
    void LayoutTree();
    // For the canvas root: a rectangle of exactly `size` canvas units.
    void SetRootSize(Vector2 size) { rootSize_ = size; }

    static void Describe(TypeBuilder<RectTransform>& type);

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    // Result of the last layout: size in canvas units.
    Vector2 size_{100.0f, 100.0f};
    Vector2 rootSize_{-1.0f, -1.0f};  // < 0: not a canvas root
    bool laidOut_ = false;

    Vector2 ComputedSize() const;
};

}  // namespace engine::ui
