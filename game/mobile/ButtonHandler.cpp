/*
 * Turns pointer events into button state that can be polled. A press raises the flags and starts a
 * timed routine for the long press; a release stops that routine, while another routine clears the
 * per-frame flags.
 */
#include "game/mobile/ButtonHandler.h"

namespace Tarnwick::Mobile {

bool ButtonHandler::OnLongPress(float time) {
    // A wait already running keeps the threshold it was started with.
    saveTime = time;
    return onLongPress;
}

void ButtonHandler::OnStart() {
    StartRoutine(UpdateButtonStates());
}

engine::Routine ButtonHandler::UpdateButtonStates() {
    for (;;) {
        co_await engine::WaitForEndOfFrame{};
        isPressed = false;
        isReleased = false;
    }
}

void ButtonHandler::OnPointerDown(engine::ui::PointerEventData&) {
    isPressed = true;
    isHold = true;
    // A new press restarts the wait instead of running two side by side.
    if (longPress.Valid())
        StopRoutine(longPress);
    longPress = StartRoutine(LongPress(saveTime));
}

void ButtonHandler::OnPointerUp(engine::ui::PointerEventData&) {
    isHold = false;
    isReleased = true;
    if (longPress.Valid())
        StopRoutine(longPress);
}

engine::Routine ButtonHandler::LongPress(float time) {
    co_await engine::WaitForSeconds{time};
    onLongPress = true;
    co_await engine::WaitForSeconds{0.001f};
    // The routine is about to finish, so its handle is dropped and later pointer events do not try
    // to stop it.
    longPress = engine::RoutineHandle{};
    onLongPress = false;
}

void ButtonHandler::Describe(engine::TypeBuilder<ButtonHandler>& type) {
    type.Setting("buttonName", &ButtonHandler::buttonName);
    type.State("isPressed", &ButtonHandler::isPressed);
    type.State("isHold", &ButtonHandler::isHold);
    type.State("isReleased", &ButtonHandler::isReleased);
    type.State("onLongPress", &ButtonHandler::onLongPress);
    type.State("saveTime", &ButtonHandler::saveTime);
    type.Method("OnLongPress", &ButtonHandler::OnLongPress);
}

}  // namespace Tarnwick::Mobile
