/*
 * Keeps the interaction state of a UI control and fades its target graphic's tint to match. The
 * pointer and selection handlers only set or clear flags; CurrentSelectionState ranks those flags
 * into a single state each time it is asked, and UpdateTint turns that state into a colour.
 * Changes to the flags therefore show at the next UpdateTint call.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled();
}

// The order of the tests is the priority: a selected element keeps its Selected look while the
// pointer is over it, and a disabled one ignores the other flags.
SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (isPointerDown_)
        return SelectionState::Pressed;
    if (hasSelection_)
        return SelectionState::Selected;
    if (isPointerInside_)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    EventSystem* es = EventSystem::Current();
    // Also does nothing while the event system is already changing the selection, so a call from
    // inside a select handler does not start a second change.
    if (!es || es->AlreadySelecting())
        return;
    es->SetSelectedGameObject(&GetSceneObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left)
        return;
    // Pressing selects (for keyboard and pad navigation afterwards), unless navigation is off.
    if (IsInteractable() && navigation_.mode != NavigationMode::None)
        Select();
    isPointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left)
        return;
    isPointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
}

void Selectable::OnSelect() {
    hasSelection_ = true;
}

void Selectable::OnDeselect() {
    hasSelection_ = false;
}

// Clears the flags so that an element enabled again does not come back looking pressed,
// highlighted or selected.
void Selectable::OnDisable() {
    isPointerDown_ = false;
    isPointerInside_ = false;
    hasSelection_ = false;
}

void Selectable::UpdateTint(float unscaledDelta) {
    Graphic* target = targetGraphic_.Get();
    if (!target || transition_ != SelectableTransition::ColorTint)
        return;
    Color goal = colors_.normalColor;
    switch (CurrentSelectionState()) {
        case SelectionState::Normal:
            goal = colors_.normalColor;
            break;
        case SelectionState::Highlighted:
            goal = colors_.highlightedColor;
            break;
        case SelectionState::Pressed:
            goal = colors_.pressedColor;
            break;
        case SelectionState::Selected:
            goal = colors_.selectedColor;
            break;
        case SelectionState::Disabled:
            goal = colors_.disabledColor;
            break;
    }
    // The multiplier is kept within 1 to 5 and scales alpha along with the colour channels.
    const float m = Mathf::Clamp(colors_.colorMultiplier, 1.0f, 5.0f);
    goal = {goal.r * m, goal.g * m, goal.b * m, goal.a * m};
    if (!tintStarted_) {
        // The first state shows at once, not faded in from white.
        tintStarted_ = true;
        tintFrom_ = tintTo_ = goal;
        tintTime_ = 1.0f;
    } else if (!(goal == tintTo_)) {
        // Starts from the tint now on the graphic, so a state change in the middle of a fade does
        // not jump.
        tintFrom_ = target->TintColor();
        tintTo_ = goal;
        tintTime_ = 0.0f;
    }
    if (tintTime_ < 1.0f) {
        // Advances by the share of the fade that has passed: 0.02 s of a 0.1 s fade adds 0.2,
        // capped at 1. A duration of zero or less finishes at once and avoids the division.
        tintTime_ = colors_.fadeDuration > 0.0f
                        ? Mathf::Min(1.0f, tintTime_ + unscaledDelta / colors_.fadeDuration)
                        : 1.0f;
    }
    target->SetTintColor(Color::Lerp(tintFrom_, tintTo_, tintTime_));
}

void Selectable::Describe(TypeBuilder<Selectable>& type) {
    type.Setting("interactable", &Selectable::interactable_);
    type.Setting("transition", &Selectable::transition_);
    type.Setting("colors", &Selectable::colors_);
    type.Setting("targetGraphic", &Selectable::targetGraphic_);
    type.Setting("navigation", &Selectable::navigation_);
    type.State("isPressed", &Selectable::isPointerDown_);
    type.State("isHighlighted", &Selectable::isPointerInside_);
    type.Method("Select", &Selectable::Select);
}

}  // namespace engine::ui
