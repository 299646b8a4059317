#pragma once
#include "engine/core/EnumNames.h"

namespace engine {

// How the platform treats the mouse cursor.
// None      - free to move and leave the window
// Locked    - held at the window centre; only motion is reported
// Confined  - kept inside the window
TARNWICK_ENUM(CursorLockMode, int, None, Locked, Confined)

}  // namespace engine
