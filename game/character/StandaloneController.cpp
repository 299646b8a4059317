/*
 * Forwards axis and button queries unchanged to the engine's input and, from OnStart on, runs a
 * routine that lets Escape switch the cursor. The queries keep no state of their own.
 */
#include "game/character/StandaloneController.h"

#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace Tarnwick::Runtime {

float StandaloneController::GetAxis(std::string_view axisName) {
    return engine::Input::GetAxis(axisName);
}

float StandaloneController::GetAxisRaw(std::string_view axisName) {
    return engine::Input::GetAxisRaw(axisName);
}

bool StandaloneController::GetButtonDown(std::string_view butoonName) {
    return engine::Input::GetButtonDown(butoonName);
}

bool StandaloneController::GetButton(std::string_view buttonName) {
    return engine::Input::GetButton(buttonName);
}

bool StandaloneController::GetButtonUp(std::string_view buttonName) {
    return engine::Input::GetButtonUp(buttonName);
}

engine::Routine StandaloneController::CursorRoutine() {
    engine::Cursor::SetVisible(true);
    for (;;) {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
            // The lock state is derived from the old visibility, so it must be set before the flip
            // below; in the other order a visible cursor would end up locked.
            engine::Cursor::SetLockState(engine::Cursor::Visible() ? engine::CursorLockMode::Locked
                                                                   : engine::CursorLockMode::None);
            engine::Cursor::SetVisible(!engine::Cursor::Visible());
        }
        // Hands control back until the next frame; without it the loop would never end.
        co_await engine::WaitForNextFrame{};
    }
}

// A fresh object is enough, since the queries depend on nothing stored in this one.
std::unique_ptr<InputController> StandaloneController::CreateStandIn() const {
    return std::make_unique<StandaloneController>();
}

void StandaloneController::OnStart() {
    StartRoutine(CursorRoutine());
}

}  // namespace Tarnwick::Runtime
