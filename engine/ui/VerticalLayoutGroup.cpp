/*
 * Stacks child rectangles from the top edge down and can fit the owner's height to them.
 * ContentHeight and PlaceChildren visit children through the same filter, so the measured height
 * matches what is placed. FitOwnSize changes the owner and PlaceChildren the children.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Inactive children, those about to be destroyed and those without a RectTransform are passed
// over, so they leave no gap in the stack.
template <class F>
void ForEachStackedChild(const Component& group, F&& f) {
    for (Transform* child : group.GetTransform().Children()) {
        SceneObject& o = child->GetSceneObject();
        if (!o.ActiveSelf() || o.IsDestroyRequested())
            continue;
        if (RectTransform* r = o.GetComponent<RectTransform>())
            f(*r);
    }
}

}  // namespace

float VerticalLayoutGroup::ContentHeight() const {
    float height = paddingTop_ + paddingBottom_;
    int count = 0;
    ForEachStackedChild(*this, [&](RectTransform& r) {
        height += r.SizeDelta().y;
        ++count;
    });
    // Spacing lies between children and not after the last: three of height 30 with spacing 10 and
    // paddings of 5 make 10 + 90 + 20 = 120.
    if (count > 1)
        height += spacing_ * static_cast<float>(count - 1);
    return height;
}

void VerticalLayoutGroup::FitOwnSize(RectTransform& own) const {
    if (!fitHeight_ || own.AnchorMin().y != own.AnchorMax().y)
        return;  // stretched vertically: the parent decides the height
    const float height = ContentHeight();
    // A height that already fits is not written again.
    if (own.SizeDelta().y != height)
        own.SetSizeDelta({own.SizeDelta().x, height});
}

void VerticalLayoutGroup::PlaceChildren(const RectTransform& own) const {
    (void)own;
    float y = paddingTop_;
    ForEachStackedChild(*this, [&](RectTransform& r) {
        const float h = r.SizeDelta().y;
        if (childControlWidth_) {
            r.SetAnchorMin({0.0f, 1.0f});
            r.SetAnchorMax({1.0f, 1.0f});
            // With the anchors at both side edges the size is relative to the parent: paddings 10
            // and 20 in a width of 200 give -30, so 170 wide. The offset of -5 below then places
            // it from 10 to 180.
            r.SetSizeDelta({-(paddingLeft_ + paddingRight_), h});
            r.SetPivot({0.5f, 1.0f});
            r.SetAnchoredPosition({(paddingLeft_ - paddingRight_) * 0.5f, -y});
        } else {
            // Here the child keeps its own width and is centred between the paddings.
            r.SetAnchorMin({0.5f, 1.0f});
            r.SetAnchorMax({0.5f, 1.0f});
            r.SetPivot({0.5f, 1.0f});
            r.SetAnchoredPosition({(paddingLeft_ - paddingRight_) * 0.5f, -y});
        }
        // With top padding 5, height 30 and spacing 10 the tops lie at -5, -45 and so on.
        y += h + spacing_;
    });
}

void VerticalLayoutGroup::Describe(TypeBuilder<VerticalLayoutGroup>& type) {
    type.Setting("spacing", &VerticalLayoutGroup::spacing_);
    type.Setting("paddingTop", &VerticalLayoutGroup::paddingTop_);
    type.Setting("paddingBottom", &VerticalLayoutGroup::paddingBottom_);
    type.Setting("paddingLeft", &VerticalLayoutGroup::paddingLeft_);
    type.Setting("paddingRight", &VerticalLayoutGroup::paddingRight_);
    type.Setting("childControlWidth", &VerticalLayoutGroup::childControlWidth_);
    type.Setting("fitHeight", &VerticalLayoutGroup::fitHeight_);
}

}  // namespace engine::ui
