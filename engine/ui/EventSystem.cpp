/*
 * Tracks the selected UI element and tells the old and new ones when it changes. Pointer state is
 * not kept here: it is read from the StandaloneInputModule on the same object.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/World.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/StandaloneInputModule.h"

namespace engine::ui {

EventSystem* EventSystem::Current() {
    if (!World::HasCurrent())
        return nullptr;
    return World::Current().FindObjectOfType<EventSystem>();
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    // Handlers called below may try to select something themselves; returning here prevents
    // recursion and a selection that changes halfway.
    if (selecting_)
        return;
    SceneObject* old = selected_.Get();
    if (old == object)
        return;
    selecting_ = true;
    // During OnDeselect the old element is still the current one, and by OnSelect the new one is.
    // Either may be null, which Execute accepts, so passing null clears the selection.
    ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    selected_.Reset(object);
    ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const StandaloneInputModule* module = GetSceneObject().GetComponent<StandaloneInputModule>();
    // Without a module, or for a pointer it does not know, the answer is false.
    if (!module)
        return false;
    const PointerEventData* data = module->FindPointer(pointerId);
    return data && data->pointerEnter != nullptr;
}

void EventSystem::OnStart() {
    if (SceneObject* first = firstSelected_.Get())
        SetSelectedGameObject(first);
}

void EventSystem::Describe(TypeBuilder<EventSystem>& type) {
    type.Setting("sendNavigationEvents", &EventSystem::sendNavigationEvents_);
    type.Setting("pixelDragThreshold", &EventSystem::pixelDragThreshold_).Unit("px").Range(0, 1000);
    type.Setting("firstSelectedGameObject", &EventSystem::firstSelected_);
    type.State("currentSelectedGameObject", &EventSystem::selected_);
    type.Method("SetSelectedGameObject", [](EventSystem& self, Ref<SceneObject> object) {
        self.SetSelectedGameObject(object.Get());
    });
}

}  // namespace engine::ui
