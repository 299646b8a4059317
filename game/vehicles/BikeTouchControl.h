#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scenefile/TypeRegistry.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class SceneObject;
namespace ui {
class RectTransform;
}
}  // namespace engine

class controlHub;

// The motorbike's touch control source, on the UI element that holds its controls (their pointer
// events bubble up to it). The stick on the right writes Vertical (up/down) and Horizontal
// (left/right), the stick on the left the rider's lean (VerticalMassShift, HorizontalMassShift);
// stick vectors are clamped to length 1 (the stick base's half width is full travel). Pressing
// the controls named "Button_X", "Button_R", "Button_Rf" and "Button_rev" sets rearBrakeOn,
// restartBike, fullRestartBike and reverse; "Button_E" toggles ESPMode. Releasing any of its
// controls resets both sticks, the four axes and the four flags (not ESPMode).
//
// It writes the record after the frame's other sources, and only while a finger is on one of its
// controls (and once when released), so that the keyboard keeps working next to it.
class BikeTouchControl : public engine::Component,
                         public engine::ui::IPointerDownHandler,
                         public engine::ui::IDragHandler,
                         public engine::ui::IPointerUpHandler {
public:
    // The record written; the one on the "gameScenario" object when not set.
    engine::Ref<controlHub> hub;
    engine::Ref<engine::ui::RectTransform> rightStick;  // stick bases
    engine::Ref<engine::ui::RectTransform> leftStick;
    engine::Ref<engine::ui::RectTransform> rightKnob;  // the knobs that follow the fingers
    engine::Ref<engine::ui::RectTransform> leftKnob;

    void OnStart() override;
    void OnLateFrame() override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;

    engine::Vector2 RightStick() const { return right_.value; }
    engine::Vector2 LeftStick() const { return left_.value; }

    static void Describe(engine::TypeBuilder<BikeTouchControl>& type);

private:
    struct Stick {
        int pointer = NO_POINTER;
        engine::Vector2 value;
    };
    static constexpr int NO_POINTER = -1000;
    Stick right_, left_;
    bool rearBrake_ = false, restart_ = false, fullRestart_ = false, reverse_ = false;
    bool toggleEsp_ = false;
    bool active_ = false;  // a finger is on a control
    bool flush_ = false;   // write once more (the reset after a release)

    void Move(Stick& stick, const engine::ui::RectTransform* base, engine::ui::RectTransform* knob,
              const engine::Vector2& screen);
    void ResetAll();
    static bool Within(const engine::SceneObject* object, const engine::ui::RectTransform* base);
};
