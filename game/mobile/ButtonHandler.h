#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/EventHandlers.h"
#include "game/mobile/IButton.h"

namespace Tarnwick::Mobile {

// An on-screen input button: pointer presses on its rectangle read like a keyboard button (pressed
// this frame, held, released this frame) under `buttonName`, plus a long press. The pressed and
// released flags fall back at the end of the frame of the pointer event; pointer events are
// dispatched before the frame's updates, so every reader of that frame sees them.
class ButtonHandler : public engine::Component,
                      public IButton,
                      public engine::ui::IPointerDownHandler,
                      public engine::ui::IPointerUpHandler {
public:
    const std::string& GetButtonName() const override { return buttonName; }
    void SetButtonName(std::string value) { buttonName = std::move(value); }
    bool OnPressed() const override { return isPressed; }
    bool OnHold() const override { return isHold; }
    bool OnReleased() const override { return isReleased; }
    bool OnLongPress(float time) override;

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnStart() override;

    static void Describe(engine::TypeBuilder<ButtonHandler>& type);

protected:
    // The long-press wait of `time` seconds (made, not started).
    virtual engine::Routine LongPress(float time);
    // Clears the per-frame flags at the end of every frame (made, not started).
    virtual engine::Routine UpdateButtonStates();

private:
    std::string buttonName;
    bool isPressed = false;
    bool isHold = false;
    bool isReleased = false;
    bool onLongPress = false;
    float saveTime = 0.0f;  // s: threshold of the next press
    engine::RoutineHandle longPress;
};

}  // namespace Tarnwick::Mobile
