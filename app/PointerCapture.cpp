#include "app/PointerCapture.h"

#include "engine/input/Cursor.h"

void PointerCapture::SceneLoaded(engine::Scene&) {
    pending_ = true;
}

void PointerCapture::EndFrame() {
    if (!pending_)
        return;
    pending_ = false;
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    engine::Cursor::SetVisible(false);
}
