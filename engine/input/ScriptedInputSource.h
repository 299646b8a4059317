#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

// Input fed by code: the scenario runner and tests call these between frames, and the next poll
// delivers everything queued since the last one, in order.
class ScriptedInputSource final : public InputSource {
public:
    void KeyDown(KeyCode key) { Push(InputEvent::KeyChange(key, true)); }
    void KeyUp(KeyCode key) { Push(InputEvent::KeyChange(key, false)); }
    void SetKey(KeyCode key, bool down) { Push(InputEvent::KeyChange(key, down)); }
    // Holds a named axis at `value` (as from a stick) until set again; 0 lets the bindings answer.
    void SetAxis(std::string name, float value) {
        Push(InputEvent::AxisValue(std::move(name), value));
    }
    // A named button pressed or released as from a pad.
    void ButtonDown(std::string name) { Push(InputEvent::ButtonChange(std::move(name), true)); }
    void ButtonUp(std::string name) { Push(InputEvent::ButtonChange(std::move(name), false)); }
    void SetButton(std::string name, bool down) {
        Push(InputEvent::ButtonChange(std::move(name), down));
    }
    // Mouse motion in pixels (y up) and wheel notches, for this frame.
    void MouseMove(float dx, float dy) { Push(InputEvent::MouseMove(dx, dy)); }
    void MouseWheel(float notches) { Push(InputEvent::Wheel(0.0f, notches)); }
    void SetMousePosition(float x, float y) { Push(InputEvent::MouseAt(x, y)); }
    void SetGamepadAxis(GamepadAxis axis, float value) { Push(InputEvent::PadAxis(axis, value)); }
    void SetGamepadCount(int count) { Push(InputEvent::PadsConnected(count)); }
    // A finger event; positions in pixels, origin lower left.
    void TouchEvent(int id, TouchPhase phase, float x, float y) {
        Push(InputEvent::TouchChange(id, phase, x, y));
    }
    void Push(InputEvent event) { pending_.push_back(std::move(event)); }

    void Poll(std::vector<InputEvent>& events) override;

    // The last cursor state the system handed over (tests read it).
    CursorLockMode AppliedLockState() const { return lockState_; }
    bool AppliedVisible() const { return visible_; }
    void ApplyCursor(CursorLockMode lockState, bool visible) override {
        lockState_ = lockState;
        visible_ = visible;
    }

private:
    std::vector<InputEvent> pending_;
    CursorLockMode lockState_ = CursorLockMode::None;
    bool visible_ = true;
};

}  // namespace engine
