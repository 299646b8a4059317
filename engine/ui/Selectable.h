#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Navigation.h"

namespace engine {

template <class T>
class TypeBuilder;

}  // namespace engine

namespace engine::ui {

// How a Selectable shows its state.
enum class SelectableTransition { None, ColorTint };

// The state a Selectable shows.
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// Base of interactive UI elements (Button): interactable flag, the state tint on a target
// graphic, navigation mode, and the pointer bookkeeping behind the states. Subclasses that
// override the pointer handlers call the base ones first.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    // A non-interactable element shows its disabled colour and takes no presses or clicks.
    bool Interactable() const { return interactable_; }
    void Interactable(bool on) { interactable_ = on; }
    SelectableTransition Transition() const { return transition_; }
    void SetTransition(SelectableTransition t) { transition_ = t; }
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& colors) { colors_ = colors; }
    // The graphic that shows the tint (usually the Image on the same object).
    Graphic* TargetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_.Reset(graphic); }
    const Navigation& GetNavigation() const { return navigation_; }
    void SetNavigation(const Navigation& navigation) { navigation_ = navigation; }

    // Interactable, and active and enabled.
    bool IsInteractable() const;
    // Held down by a pointer that pressed it (while the pointer is over it, or anywhere).
    bool IsPressed() const { return isPointerDown_; }
    bool IsHighlighted() const { return isPointerInside_; }
    SelectionState CurrentSelectionState() const;
    // Makes this the event system's selected element.
    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnDisable() override;

    // Moves the target graphic's tint towards the current state's colour; the UI system calls it
    // every frame with the unscaled frame time.
    void UpdateTint(float unscaledDelta);

    static void Describe(TypeBuilder<Selectable>& type);

private:
    bool interactable_ = true;
    SelectableTransition transition_ = SelectableTransition::ColorTint;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    Navigation navigation_;
    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;
    Color tintFrom_ = Color::white;
    Color tintTo_ = Color::white;
    float tintTime_ = 1.0f;  // 0..1 of the current fade
    bool tintStarted_ = false;
};

}  // namespace engine::ui
