/*
 * Forwards each cursor call to the InputSystem current at that moment; no pointer or state is kept
 * here between calls, so a replaced system is picked up by the next call.
 */
#include "engine/input/Cursor.h"

#include "engine/input/InputSystem.h"

namespace engine {

CursorLockMode Cursor::LockState() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->LockState() : CursorLockMode::None;
}

void Cursor::SetLockState(CursorLockMode mode) {
    if (InputSystem* s = InputSystem::Current())
        s->SetLockState(mode);
}

bool Cursor::Visible() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->CursorVisible() : true;
}

void Cursor::SetVisible(bool visible) {
    if (InputSystem* s = InputSystem::Current())
        s->SetCursorVisible(visible);
}

}  // namespace engine
