#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class TypeBuilder;

}  // namespace engine

namespace engine::ui {

// The scene's UI event hub: which element is selected, the drag threshold, and (through the
// StandaloneInputModule on the same object) the pointers. The first active one in the loaded
// scenes is the current one; without any, UI elements are drawn but get no pointer events.
class EventSystem final : public Component {
public:
    // The current event system, or null.
    static EventSystem* Current();

    // Keyboard and controller navigation between selectables (moves, submit, cancel).
    bool SendNavigationEvents() const { return sendNavigationEvents_; }
    void SetSendNavigationEvents(bool on) { sendNavigationEvents_ = on; }
    // Screen pixels a pressed pointer must move before a drag begins.
    int PixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels; }
    // Selected when the event system starts.
    SceneObject* FirstSelectedGameObject() const { return firstSelected_.Get(); }
    void SetFirstSelectedGameObject(SceneObject* object) { firstSelected_.Reset(object); }

    // The selected element (null for none). Selecting another sends deselect to the old one and
    // select to the new one; selecting during a selection change is ignored.
    SceneObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(SceneObject* object);
    bool AlreadySelecting() const { return selecting_; }

    // Whether the pointer (-1 the mouse, 0.. a finger) is over a UI element that takes pointer
    // events, as of its last event.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    void OnStart() override;
    static void Describe(TypeBuilder<EventSystem>& type);

private:
    bool sendNavigationEvents_ = true;
    int pixelDragThreshold_ = 10;
    Ref<SceneObject> firstSelected_;
    Ref<SceneObject> selected_;
    bool selecting_ = false;
};

}  // namespace engine::ui
