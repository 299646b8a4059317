/*
 * Adds placement modes to the joystick. In Fixed mode the background stays visible at its starting
 * position; in the others it is hidden until a press, appears under the finger and hides again on
 * release. Dynamic mode also lets it trail a finger that moves too far. Measuring the value and
 * moving the stick are left to the base class.
 */
#include "game/mobile/JoystickHandler.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEventData.h"

namespace Tarnwick::Mobile {

using engine::Vector2;

void JoystickHandler::SetMoveThreshold(float value) {
    moveThreshold = std::fabs(value);
}

void JoystickHandler::ShowBackground(bool shown) {
    if (engine::ui::RectTransform* background = backgroundTransform.Get())
        background->GetSceneObject().SetActive(shown);
}

void JoystickHandler::SetJoystickMode(JoystickMode joystickType) {
    joystickMode = joystickType;
    if (joystickMode == JoystickMode::Fixed) {
        if (engine::ui::RectTransform* background = backgroundTransform.Get())
            background->SetAnchoredPosition(fixedPosition);
        ShowBackground(true);
    } else {
        ShowBackground(false);
    }
}

void JoystickHandler::OnStart() {
    Joystick::OnStart();
    // Recorded before SetJoystickMode, which puts the background back at this position in Fixed
    // mode.
    if (engine::ui::RectTransform* background = backgroundTransform.Get())
        fixedPosition = background->AnchoredPosition();
    SetJoystickMode(joystickMode);
}

void JoystickHandler::OnPointerDown(engine::ui::PointerEventData& eventData) {
    if (joystickMode != JoystickMode::Fixed) {
        if (engine::ui::RectTransform* background = backgroundTransform.Get())
            background->SetAnchoredPosition(ScreenPointToAnchoredPosition(eventData.position));
        ShowBackground(true);
    }
    // Runs after the background has moved, so that the offset is measured from its new centre.
    Joystick::OnPointerDown(eventData);
}

void JoystickHandler::OnPointerUp(engine::ui::PointerEventData& eventData) {
    if (joystickMode != JoystickMode::Fixed)
        ShowBackground(false);
    Joystick::OnPointerUp(eventData);
}

void JoystickHandler::HandleInput(float magnitude, Vector2 normalised, Vector2 radius,
                                  const engine::Camera* cam) {
    if (joystickMode == JoystickMode::Dynamic && magnitude > moveThreshold) {
        if (engine::ui::RectTransform* background = backgroundTransform.Get()) {
            // Only the excess over the threshold moves the background. With threshold 1, magnitude
            // 1.5 to the right and radius 100, it shifts 50 units, which brings the finger back to
            // magnitude 1.
            const Vector2 difference = normalised * (magnitude - moveThreshold);
            background->SetAnchoredPosition(
                background->AnchoredPosition() +
                Vector2(difference.x * radius.x, difference.y * radius.y));
        }
    }
    // Still gets the magnitude measured before the shift, so the base class limits this event's
    // value as usual.
    Joystick::HandleInput(magnitude, normalised, radius, cam);
}

void JoystickHandler::Describe(engine::TypeBuilder<JoystickHandler>& type) {
    type.Setting("moveThreshold", &JoystickHandler::GetMoveThreshold,
                 &JoystickHandler::SetMoveThreshold);
    type.Setting("joystickMode", &JoystickHandler::joystickMode);
    type.State("fixedPosition", &JoystickHandler::fixedPosition);
}

}  // namespace Tarnwick::Mobile
