#include "app/PointerCapture.h"

#include "engine/input/Cursor.h"
#include "engine/input/Input.h"

void PointerCapture::SceneLoaded(engine::Scene&) {
    pending_ = true;
}

void PointerCapture::EndFrame() {
    if (!pending_)
        return;
    pending_ = false;
    // With touch controls, or the mouse acting as a finger, the pointer is a finger on the
    // on-screen controls: it must stay free and visible, or every touch would land on the
    // window's middle.
    if (engine::Input::TouchControls() || engine::Input::SimulateTouchesWithMouse())
        return;
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    engine::Cursor::SetVisible(false);
}
