#pragma once

#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

}  // namespace engine

namespace engine::ui {

class RectTransform;

// Stacks the active children of its object from the top down, in sibling order, each at its
// own height (its sizeDelta.y), `spacing` apart, inside the padding; with childControlWidth they
// are stretched across the width. With fitHeight the object's own height follows its content, so
// adding a child (a button in a menu panel) is all it takes. The UI system applies it during
// layout, before the children are laid out.
class VerticalLayoutGroup final : public Component {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float units) { spacing_ = units; }
    // Canvas units kept free inside the edges.
    float PaddingTop() const { return paddingTop_; }
    void SetPaddingTop(float units) { paddingTop_ = units; }
    float PaddingBottom() const { return paddingBottom_; }
    void SetPaddingBottom(float units) { paddingBottom_ = units; }
    float PaddingLeft() const { return paddingLeft_; }
    void SetPaddingLeft(float units) { paddingLeft_ = units; }
    float PaddingRight() const { return paddingRight_; }
    void SetPaddingRight(float units) { paddingRight_ = units; }
    bool ChildControlWidth() const { return childControlWidth_; }
    void ChildControlWidth(bool on) { childControlWidth_ = on; }
    bool FitHeight() const { return fitHeight_; }
    void FitHeight(bool on) { fitHeight_ = on; }

    // Height of the stacked content with the padding, in canvas units.
    float ContentHeight() const;
    // Sets the object's own height (fitHeight) before its layout.
    void FitOwnSize(RectTransform& own) const;
    // Places the children in the object's (laid out) rectangle.
    void PlaceChildren(const RectTransform& own) const;

    static void Describe(TypeBuilder<VerticalLayoutGroup>& type);

private:
    float spacing_ = 0.0f;
    float paddingTop_ = 0.0f;
    float paddingBottom_ = 0.0f;
    float paddingLeft_ = 0.0f;
    float paddingRight_ = 0.0f;
    bool childControlWidth_ = true;
    bool fitHeight_ = false;
};

}  // namespace engine::ui
