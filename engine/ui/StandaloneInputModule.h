#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

template <class T>
class TypeBuilder;
struct InputEvent;

}  // namespace engine

namespace engine::ui {

class UiSystem;

// Turns the frame's input events into UI pointer events: the mouse (its three buttons) and every
// finger are pointers with their own ids. Events are handled in the order they happened, so a
// press and a release within one frame still give down, up and click. Lives on the event
// system's object; the UI system runs it once per frame before the frame's updates.
class StandaloneInputModule final : public Component {
public:
    // Navigation input names (keyboard and pad navigation between selectables).
    const std::string& HorizontalAxis() const { return horizontalAxis_; }
    void SetHorizontalAxis(std::string name) { horizontalAxis_ = std::move(name); }
    const std::string& VerticalAxis() const { return verticalAxis_; }
    void SetVerticalAxis(std::string name) { verticalAxis_ = std::move(name); }
    const std::string& SubmitButton() const { return submitButton_; }
    void SetSubmitButton(std::string name) { submitButton_ = std::move(name); }
    const std::string& CancelButton() const { return cancelButton_; }
    void SetCancelButton(std::string name) { cancelButton_ = std::move(name); }
    bool ForceModuleActive() const { return forceModuleActive_; }
    void ForceModuleActive(bool on) { forceModuleActive_ = on; }
    // Navigation repeats per second while an axis is held, after repeatDelay seconds.
    float InputActionsPerSecond() const { return inputActionsPerSecond_; }
    void SetInputActionsPerSecond(float rate) { inputActionsPerSecond_ = rate; }
    float RepeatDelay() const { return repeatDelay_; }
    void SetRepeatDelay(float seconds) { repeatDelay_ = seconds; }

    // Feeds one frame of input events. `pointerScale` turns input coordinates into screen pixels
    // (window points to drawable pixels on dense displays).
    void Process(UiSystem& ui, std::span<const InputEvent> events, float pointerScale,
                 int dragThreshold);
    // The pointer's data as of its last event; null when the pointer is not known (a finger not
    // down).
    const PointerEventData* FindPointer(int pointerId) const;
    // Releases every pointer (up, end drag, exit; no clicks): when the module goes away.
    void ReleaseAll(UiSystem* ui);

    void OnDisable() override;
    static void Describe(TypeBuilder<StandaloneInputModule>& type);

private:
    std::string horizontalAxis_ = "Horizontal";
    std::string verticalAxis_ = "Vertical";
    std::string submitButton_ = "Submit";
    std::string cancelButton_ = "Cancel";
    bool forceModuleActive_ = false;
    float inputActionsPerSecond_ = 10.0f;
    float repeatDelay_ = 0.5f;

    struct Pointer {
        PointerEventData data;
        Ref<SceneObject> enter, press, rawPress, drag;
        bool down = false;
        bool live = false;  // in use
        bool isTouch = false;
    };
    std::vector<Pointer> pointers_;
    Vector2 mousePosition_;
    bool mouseKnown_ = false;

    Pointer& Get(int pointerId, bool isTouch);
    void Refresh(Pointer& p);
    void Move(UiSystem& ui, Pointer& p, Vector2 position, int dragThreshold);
    void Press(UiSystem& ui, Pointer& p);
    void Release(UiSystem* ui, Pointer& p, bool allowClick);
    void UpdateHover(Pointer& p, SceneObject* newEnter);
};

}  // namespace engine::ui
