#pragma once

#include "engine/scenefile/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

template <class T>
class TypeBuilder;

}  // namespace engine

namespace engine::ui {

// A clickable element: a press and release on it, while interactable, invokes onClick (the
// designer's entries from the scene file, then the listeners added in code).
class Button : public Selectable, public IPointerClickHandler {
public:
    CallbackList& OnClick() { return onClick_; }
    const CallbackList& OnClick() const { return onClick_; }

    void OnPointerClick(PointerEventData& eventData) override;
    // Clicks the button from code or a scenario (nothing happens while it is not interactable).
    void Press();

    static void Describe(TypeBuilder<Button>& type);

private:
    CallbackList onClick_;
};

}  // namespace engine::ui
