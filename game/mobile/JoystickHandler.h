#pragma once
#include "game/mobile/Joystick.h"

namespace Tarnwick::Mobile {

// A joystick with a placement mode: Fixed keeps the background where the scene put it; Floating
// shows it where the finger lands and hides it on release; Dynamic also drags it along once the
// finger leaves it by more than moveThreshold.
class JoystickHandler : public Joystick {
public:
    JoystickMode GetJoystickMode() const { return joystickMode; }
    void SetJoystickMode(JoystickMode joystickType);
    float GetMoveThreshold() const { return moveThreshold; }
    void SetMoveThreshold(float value);

    void OnStart() override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;

    static void Describe(engine::TypeBuilder<JoystickHandler>& type);

protected:
    void HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 radius,
                     const engine::Camera* cam) override;

private:
    float moveThreshold = 1.0f;  // input units
    JoystickMode joystickMode = JoystickMode::Fixed;
    engine::Vector2 fixedPosition;

    void ShowBackground(bool shown);
};

}  // namespace Tarnwick::Mobile
