/*
 * Left clicks invoke onClick through Press, and Describe registers both by name.
 */
#include "engine/ui/Button.h"

#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left)
        return;
    Press();
}

void Button::Press() {
    // Tested here rather than in the click handler, so direct calls are ignored too.
    if (!IsInteractable())
        return;
    onClick_.Invoke();
}

void Button::Describe(TypeBuilder<Button>& type) {
    type.Setting("onClick", &Button::onClick_);
    type.Method("Press", &Button::Press);
}

}  // namespace engine::ui
