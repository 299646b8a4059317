/*
 * Releases the cursor lock, then makes the cursor visible.
 */
#include "game/economy/MenuCursor.h"

#include "engine/input/Cursor.h"

void MenuCursor::OnStart() {
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Cursor::SetVisible(true);
}
