/*
 * Computes a UI rectangle's size and its Transform's local position from anchors, pivot, anchored
 * position and size delta. A size derives from the parent's stored size, so layout runs parents
 * first: LayoutTree handles an element before its children, and LayoutUnder stores size_ before it
 * places the pivot. Once an element has been laid out, the plain setters lay it out again at once;
 * the offset setters and SetSizeWithCurrentAnchors only write the fields, which take effect at the
 * next layout. A canvas root takes its size from rootSize_ and leaves its Transform alone.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scenefile/TypeRegistry.h"

namespace engine::ui {

namespace {

// Interpolates each axis with its own factor, since the pivot can differ in x and y.
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

void RectTransform::SetAnchorMin(Vector2 value) {
    if (anchorMin_ == value)
        return;
    anchorMin_ = value;
    Relayout(true);
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (anchorMax_ == value)
        return;
    anchorMax_ = value;
    Relayout(true);
}

void RectTransform::SetPivot(Vector2 value) {
    if (pivot_ == value)
        return;
    pivot_ = value;
    // The size stays the same, but the pivot shifts the local rectangle that the children's
    // anchors are measured in, so they need a new layout too.
    Relayout(true);
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    if (anchoredPosition_ == value)
        return;
    anchoredPosition_ = value;
    Relayout(false);  // the children move with the transform
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (sizeDelta_ == value)
        return;
    sizeDelta_ = value;
    Relayout(true);
}

void RectTransform::Relayout(bool children) {
    // Not before the element is part of a laid-out hierarchy (a scene file setting fields), nor
    // on a canvas root, which its canvas places.
    if (!laidOut_ || rootSize_.x >= 0.0f)
        return;
    if (children)
        LayoutTree();
    else
        Layout();
}

// Looks at the direct parent only: a plain Transform in between ends the UI hierarchy here, just
// as LayoutTree does not descend through one.
RectTransform* RectTransform::ParentRect() const {
    // A detached instance (the registry's default instance) has no hierarchy.
    if (!HasSceneObject())
        return nullptr;
    Transform* parent = GetTransform().GetParent();
    return parent ? parent->GetSceneObject().GetComponent<RectTransform>() : nullptr;
}

// The anchors' share of the parent plus sizeDelta. With a parent 800 wide, anchors 0 and 1 and
// sizeDelta -20, the width is 780. It reads the parent's stored size_, so the parent has to be
// laid out first.
Vector2 RectTransform::ComputedSize(const RectTransform* parent) const {
    if (rootSize_.x >= 0.0f)
        return rootSize_;
    const Vector2 parentSize = parent ? parent->size_ : Vector2();
    return {parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

void RectTransform::Layout() {
    LayoutUnder(ParentRect());
}

void RectTransform::LayoutUnder(const RectTransform* parent) {
    size_ = ComputedSize(parent);
    laidOut_ = true;
    if (rootSize_.x >= 0.0f)
        return;  // the canvas places its own transform
    if (!parent)
        return;  // a lone rectangle keeps its transform where it is
    // The anchor reference point in the parent's local space (its pivot at the origin).
    const Rect pr = parent->GetRect();
    // With split anchors the pivot picks the point between them: anchors 0.25 and 0.75 with pivot
    // 0.5 give 0.5. For a parent 800 wide with a centred pivot, pr.x is -400; anchors at 1 and
    // anchoredPosition -10 then give a local x of 390.
    const Vector2 anchorRef = Lerp2(anchorMin_, anchorMax_, pivot_);
    const Vector2 local{pr.x + pr.width * anchorRef.x + anchoredPosition_.x,
                        pr.y + pr.height * anchorRef.y + anchoredPosition_.y};
    Transform& t = GetTransform();
    const Vector3& current = t.LocalPosition();
    // Written only on a change: transform versions tell other systems that something moved.
    if (current.x != local.x || current.y != local.y)
        t.SetLocalPosition({local.x, local.y, current.z});
}

void RectTransform::LayoutTree() {
    // Must come before the loop, because the children read this element's new size and rectangle.
    Layout();
    for (Transform* child : GetTransform().Children()) {
        if (RectTransform* r = child->GetSceneObject().GetComponent<RectTransform>())
            r->LayoutTree();
    }
}

// Before the first layout the size is worked out on the fly from the parent instead of returning
// the initial size_. The pivot becomes the origin: size 100 by 50 with pivot (0, 1) gives x 0, y
// -50.
Rect RectTransform::GetRect() const {
    const Vector2 size = laidOut_ ? size_ : ComputedSize(ParentRect());
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::GetLocalCorners(Vector3 (&corners)[4]) const {
    const Rect r = GetRect();
    corners[0] = {r.x, r.y, 0.0f};
    corners[1] = {r.x, r.YMax(), 0.0f};
    corners[2] = {r.XMax(), r.YMax(), 0.0f};
    corners[3] = {r.XMax(), r.y, 0.0f};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    GetLocalCorners(corners);
    const Matrix4x4 m = GetTransform().LocalToWorldMatrix();
    for (Vector3& c : corners)
        c = m.MultiplyPoint(c);
}

Vector2 RectTransform::OffsetMin() const {
    return {anchoredPosition_.x - sizeDelta_.x * pivot_.x,
            anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::OffsetMax() const {
    return {anchoredPosition_.x + sizeDelta_.x * (1.0f - pivot_.x),
            anchoredPosition_.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

// Moves the lower-left corner and keeps the upper-right one fixed. With pivot 0.5, position 0 and
// size 100, changing the offset from -50 to -30 gives size 80 and position 10; the upper offset
// stays 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 offset{value.x - OffsetMin().x, value.y - OffsetMin().y};
    sizeDelta_ = {sizeDelta_.x - offset.x, sizeDelta_.y - offset.y};
    anchoredPosition_ = {anchoredPosition_.x + offset.x * (1.0f - pivot_.x),
                         anchoredPosition_.y + offset.y * (1.0f - pivot_.y)};
}

// The mirror case: the lower-left corner stays. From the same start, changing the offset from 50
// to 70 gives size 120 and position 10, and the lower offset is still 10 - 60 = -50.
void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset{value.x - OffsetMax().x, value.y - OffsetMax().y};
    sizeDelta_ = {sizeDelta_.x + offset.x, sizeDelta_.y + offset.y};
    anchoredPosition_ = {anchoredPosition_.x + offset.x * pivot_.x,
                         anchoredPosition_.y + offset.y * pivot_.y};
}

void RectTransform::SetLocalPosition(const Vector3& position) {
    Transform& t = GetTransform();
    if (const RectTransform* parent = ParentRect()) {
        const Rect pr = parent->GetRect();
        const Vector2 anchorRef = Lerp2(anchorMin_, anchorMax_, pivot_);
        // Inverts the placement in LayoutUnder. Without it the next layout would put the element
        // back at its old anchored position. If there is no parent rectangle, layout leaves the
        // Transform alone and setting it below is enough.
        anchoredPosition_ = {position.x - (pr.x + pr.width * anchorRef.x),
                             position.y - (pr.y + pr.height * anchorRef.y)};
    }
    t.SetLocalPosition(position);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* parent = ParentRect();
    const Vector2 parentSize = parent ? parent->GetRect().Size() : Vector2();
    if (axis == 0)
        sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
}

// The defaults repeat the member initialisers of the class, so change both together. The two
// offsets are another view of anchoredPosition and sizeDelta, and setting them depends on the
// pivot at that moment.
void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
    type.Setting("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Default(FieldValue(Vector2(0.5f, 0.5f)));
    type.Setting("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Default(FieldValue(Vector2(0.5f, 0.5f)));
    type.Setting("pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Default(FieldValue(Vector2(0.5f, 0.5f)));
    type.Setting("anchoredPosition", &RectTransform::AnchoredPosition,
                 &RectTransform::SetAnchoredPosition)
        .Default(FieldValue(Vector2()));
    type.Setting("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
        .Default(FieldValue(Vector2(100.0f, 100.0f)));
    type.Setting("offsetMin", &RectTransform::OffsetMin, &RectTransform::SetOffsetMin);
    type.Setting("offsetMax", &RectTransform::OffsetMax, &RectTransform::SetOffsetMax);
    type.State("rect", &RectTransform::GetRect);
}

}  // namespace engine::ui
